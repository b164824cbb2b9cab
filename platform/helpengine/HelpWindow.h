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
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QHelpEngine& engine);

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
