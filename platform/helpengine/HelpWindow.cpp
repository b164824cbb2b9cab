/*
 * Builds a window of two tabs beside a topic pane and turns requests, clicks and typed keywords
 * into a page for that pane. The tree reads the engine's content model directly, while the keyword
 * list sees the index model through a filtering proxy. A chosen keyword or contents item is
 * resolved to a URL and goes through ShowTopic, which also brings the window forward. The first
 * topic may have to wait for the contents, so firstTopicPending_ remembers that it is still owed.
 */
#include "platform/helpengine/HelpWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpLink>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

#include "platform/Fonts.h"
#include "platform/helpengine/HelpTopicView.h"
#include "platform/helpengine/KeyboardFocusView.h"

namespace {

// The help's text: the dialogs' face at the size of a desktop's usual 9 point
// text at 96 dpi.
const LayoutFont kHelpFont{QStringLiteral("MS Sans Serif"), -12};

// A plain widget reads as a nameless filler; the help window is a window.
QAccessibleInterface* HelpWindowAccessible(const QString& className, QObject* object) {
    // Null leaves the object to Qt's other accessibility factories. The name comes from the
    // meta-object, so it must match the class name exactly.
    if (className != QLatin1String("HelpWindow") || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

// The engine is kept by reference and its models feed the views, so it must outlive the window.
HelpWindow::HelpWindow(QHelpEngine& engine, int dpi) : QWidget(nullptr, Qt::Window), engine_(engine) {
    // A static initializer installs the factory once, however many windows are made.
    static const bool accessibleInstalled = (QAccessible::installFactory(HelpWindowAccessible), true);
    (void)accessibleInstalled;
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Help"));
    // A dpi of 0 or less counts as 96. At 144 dpi the scale is 1.5, so the width of 760 becomes
    // 1140.
    const double scale = (dpi > 0 ? dpi : 96) / 96.0;
    const auto scaled = [scale](int length) { return static_cast<int>(std::lround(length * scale)); };
    // Set before the children are made, so that every one of them inherits it.
    setFont(MakeFont(kHelpFont, scale));

    // Widgets made without a parent here get one from the tab widget, layout or splitter they are
    // added to, and so are deleted with the window.
    tabs_ = new QTabWidget;
    contents_ = new KeyboardFocusView<QTreeView>;
    contents_->setModel(engine_.contentModel());
    contents_->setHeaderHidden(true);
    contents_->setUniformRowHeights(true);
    tabs_->addTab(contents_, tr("&Contents"));

    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(scaled(4), scaled(4), scaled(4), scaled(4));
    filter_ = new QLineEdit;
    filter_->setPlaceholderText(tr("Type the first letters of a keyword"));
    filter_->setClearButtonEnabled(true);
    // The list shows the keywords that begin with the filter line's text.
    keywords_ = new QSortFilterProxyModel(this);
    keywords_->setSourceModel(engine_.indexModel());
    index_ = new KeyboardFocusView<QListView>;
    index_->setModel(keywords_);
    index_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    indexLayout->addWidget(filter_);
    indexLayout->addWidget(index_);
    tabs_->addTab(indexPage, tr("&Index"));

    topic_ = new HelpTopicView(engine_, nullptr);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(tabs_);
    splitter->addWidget(topic_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({scaled(220), scaled(500)});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    resize(scaled(kDesignWidth), scaled(kDesignHeight));

    filter_->installEventFilter(this);
    connect(filter_, &QLineEdit::textChanged, this, &HelpWindow::ApplyFilter);
    connect(filter_, &QLineEdit::returnPressed, this, [this] {
        // With no current keyword Return opens the first row. In an empty list that index is
        // invalid and OpenKeyword ignores it.
        QModelIndex current = index_->currentIndex();
        OpenKeyword(current.isValid() ? current : index_->model()->index(0, 0));
    });
    connect(index_, &QListView::activated, this, &HelpWindow::OpenKeyword);
    connect(contents_, &QTreeView::activated, this, &HelpWindow::OpenContentsItem);
    connect(contents_, &QTreeView::clicked, this, &HelpWindow::OpenContentsItem);
    connect(topic_, &QTextBrowser::sourceChanged, this, &HelpWindow::UpdateTitle);

    // Both models are read in the background after the file is set up; the
    // current keyword and the first topic are chosen again when they are ready.
    connect(engine_.indexModel(), &QHelpIndexModel::indexCreated, this,
            [this] { ApplyFilter(filter_->text()); });
    connect(engine_.contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        contents_->expandToDepth(0);
        if (firstTopicPending_)
            ShowFirstTopic();
    });
}

void HelpWindow::ShowContents() {
    tabs_->setCurrentWidget(contents_);
    // Set before the call, because ShowFirstTopic clears it only once a topic has been shown.
    firstTopicPending_ = true;
    ShowFirstTopic();
    Present();
    contents_->setFocus(Qt::OtherFocusReason);
}

void HelpWindow::ShowIndex(const QString& keyword) {
    tabs_->setCurrentIndex(tabs_->indexOf(filter_->parentWidget()));
    filter_->setText(keyword);
    // setText signals no change when the line already holds this keyword, so the filter is applied
    // here too, which makes the first match current again.
    ApplyFilter(keyword);
    Present();
    filter_->setFocus(Qt::OtherFocusReason);
    filter_->selectAll();
}

void HelpWindow::ShowTopic(const QUrl& url) {
    // Otherwise contents that finish loading later would replace the requested topic with the
    // first one.
    firstTopicPending_ = false;
    topic_->setSource(url);
    Present();
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != filter_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown)
        return QWidget::eventFilter(watched, event);
    // The list handles the key while the focus stays in the filter line; returning true keeps the
    // line from handling it as well.
    QCoreApplication::sendEvent(index_, event);
    return true;
}

QStringList HelpWindow::ListedKeywords() const {
    QStringList keywords;
    const QAbstractItemModel* model = index_->model();
    for (int row = 0; row < model->rowCount(); ++row) keywords << model->index(row, 0).data().toString();
    return keywords;
}

void HelpWindow::Present() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void HelpWindow::ApplyFilter(const QString& text) {
    // Escaping makes typed punctuation literal: "c++" becomes "^c\+\+". Empty text leaves "^",
    // which matches every keyword.
    keywords_->setFilterRegularExpression(QRegularExpression(
        QLatin1Char('^') + QRegularExpression::escape(text), QRegularExpression::CaseInsensitiveOption));
    if (keywords_->rowCount() > 0)
        index_->setCurrentIndex(keywords_->index(0, 0));
}

void HelpWindow::OpenKeyword(const QModelIndex& index) {
    if (!index.isValid())
        return;
    // A keyword may lead to several documents; the first is opened without asking.
    const QList<QHelpLink> links = engine_.documentsForKeyword(index.data().toString());
    if (links.isEmpty())
        return;
    ShowTopic(links.first().url);
}

void HelpWindow::OpenContentsItem(const QModelIndex& index) {
    QHelpContentItem* item = engine_.contentModel()->contentItemAt(index);
    // An item without a valid URL leaves the current topic in place.
    if (!item || !item->url().isValid())
        return;
    ShowTopic(item->url());
}

void HelpWindow::ShowFirstTopic() {
    QHelpContentModel* model = engine_.contentModel();
    // An early return leaves firstTopicPending_ set, so the contentsCreated handler tries again.
    if (model->isCreatingContents() || model->rowCount() == 0)
        return;  // shown when the contents are ready
    QModelIndex first = model->index(0, 0);
    contents_->setCurrentIndex(first);
    QHelpContentItem* item = model->contentItemAt(first);
    if (item && item->url().isValid()) {
        // Set directly and not through ShowTopic, so contents that arrive late do not raise the
        // window or take the activation.
        topic_->setSource(item->url());
        firstTopicPending_ = false;
    }
}

void HelpWindow::UpdateTitle() {
    const QString topic = topic_->documentTitle();
    setWindowTitle(topic.isEmpty() ? tr("Help") : tr("%1 - Help").arg(topic));
}
