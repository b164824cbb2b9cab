#pragma once

#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QLineEdit;
class QListView;
class QModelIndex;
class QSortFilterProxyModel;
class QTabWidget;
class QTreeView;
class HelpTopicView;

// The help engine's own window: a contents tree and a keyword index with a
// filter line side by side with the topic pane. One is made per loaded help
// file and re-used by every request. It belongs to no window of the program
// and closing it never ends the program.
//
// Like the program's windows it is laid out for 96 dpi and scaled by dpi / 96:
// 760 x 520 at 96 dpi, twice that at 192 dpi. Its text is in the program's own
// sans face ("MS Sans Serif"'s stand-in), 12 pixels high at 96 dpi, so that a
// system whose sans-serif is a monospaced face does not show it in that.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(QHelpEngine& engine, int dpi);

    static constexpr int kDesignWidth = 760;
    static constexpr int kDesignHeight = 520;

    // Contents tab, and the first topic of the contents (at once, or as soon as
    // the contents have been read).
    void ShowContents();
    // Index tab, the filter line holding keyword (may be empty) with the focus.
    void ShowIndex(const QString& keyword);
    // The topic at url, keeping the current tab.
    void ShowTopic(const QUrl& url);

    QTabWidget& Tabs() const { return *tabs_; }
    QTreeView& ContentsView() const { return *contents_; }
    QLineEdit& FilterLine() const { return *filter_; }
    QListView& IndexView() const { return *index_; }
    HelpTopicView& TopicView() const { return *topic_; }
    // The keywords the index list shows now, in order.
    QStringList ListedKeywords() const;

protected:
    // Up, Down, Page Up and Page Down in the filter line move through the list.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Present();
    void ApplyFilter(const QString& text);
    void OpenKeyword(const QModelIndex& index);
    void OpenContentsItem(const QModelIndex& index);
    void ShowFirstTopic();
    void UpdateTitle();

    QHelpEngine& engine_;
    QTabWidget* tabs_ = nullptr;
    QTreeView* contents_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QSortFilterProxyModel* keywords_ = nullptr;
    QListView* index_ = nullptr;
    HelpTopicView* topic_ = nullptr;
    bool firstTopicPending_ = false;
};
