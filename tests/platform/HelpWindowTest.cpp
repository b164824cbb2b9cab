/*
 * Builds the help window at three resolutions over an empty help collection and checks its size,
 * its font size and the face that its parts really use.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QHelpEngine>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>

#include "platform/helpengine/HelpTopicView.h"
#include "platform/helpengine/HelpWindow.h"
#include "tests/support/QtRequirements.h"

// The help window is laid out for 96 dpi and scaled like the program's
// windows; its text is the program's sans face, in every part of it, whatever
// the system's sans-serif is.
TEST(HelpWindow, ScalesWithTheDpiAndUsesTheProgramsSansFace) {
    // Without the font installed, Qt would substitute another face and the family check would fail
    // for no fault of the window.
    WEKKARY_SKIP_IF_MISSING(requirements::MissingFonts({"Liberation Sans"}, "fonts-liberation"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The collection file lives in the temporary folder, which is declared first so that it is
    // removed only after the engine is gone.
    QHelpEngine engine(folder.filePath("empty.qhc"));
    struct Case {
        const char* name;
        int dpi;
        QSize size;
        int pixelSize;
    };
    // Sizes grow by dpi / 96: at 144 that is 1.5, so 760 becomes 1140 and 12 pixels become 18.
    const Case cases[] = {
        {"design size at 96 dpi", 96, {760, 520}, 12},
        {"one and a half at 144 dpi", 144, {1140, 780}, 18},
        {"twice at 192 dpi", 192, {1520, 1040}, 24},
    };
    for (const Case& c : cases) {
        HelpWindow window(engine, c.dpi);
        EXPECT_EQ(window.size(), c.size) << c.name;
        EXPECT_EQ(window.font().pixelSize(), c.pixelSize) << c.name;
        const QWidget* parts[] = {&window, window.Tabs().tabBar(), &window.ContentsView(),
                                  &window.TopicView()};
        for (const QWidget* part : parts) {
            // QFontInfo gives the face that was matched, while font() would only repeat the name
            // asked for.
            EXPECT_EQ(QFontInfo(part->font()).family(), "Liberation Sans")
                << c.name << " " << part->metaObject()->className();
            EXPECT_FALSE(QFontInfo(part->font()).fixedPitch()) << c.name;
            EXPECT_EQ(part->font().pixelSize(), c.pixelSize)
                << c.name << " " << part->metaObject()->className();
        }
    }
}
