#pragma once

#include <QTextBrowser>

class QHelpEngineCore;

// The topic pane of the help window: a text browser that reads its pages,
// style sheets and pictures out of the compiled help file.
class HelpTopicView : public QTextBrowser {
    Q_OBJECT
public:
    HelpTopicView(const QHelpEngineCore& engine, QWidget* parent);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    const QHelpEngineCore& engine_;
};
