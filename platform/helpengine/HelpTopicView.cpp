/*
 * Serves the text browser's pages, style sheets and pictures from the help engine, by qthelp URL
 * only.
 */
#include "platform/helpengine/HelpTopicView.h"

#include <QHelpEngineCore>

HelpTopicView::HelpTopicView(const QHelpEngineCore& engine, QWidget* parent)
    : QTextBrowser(parent), engine_(engine) {
    // Links out of the help file (web addresses) are not followed.
    setOpenLinks(true);
    setOpenExternalLinks(false);
}

QVariant HelpTopicView::loadResource(int type, const QUrl& name) {
    if (name.scheme() != QLatin1String("qthelp"))
        return {};
    QByteArray bytes = engine_.fileData(name);
    if (bytes.isEmpty())
        return {};
    // Text is decoded as UTF-8 here; other types, such as pictures, stay raw bytes.
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(bytes);
    return bytes;
}
