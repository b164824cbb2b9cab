// The yardstick for the start-up benchmark: the smallest Qt 6 Widgets clock
// with one label, one menu and one timer, in the clock window's fonts.
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("MinimalClock");
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menu = new QMenuBar(&window);
    menu->addMenu("&File")->addAction("E&xit", &app, &QApplication::quit);
    menu->addMenu("&Help")->addAction("&About");
    layout->setMenuBar(menu);
    auto* label = new QLabel(&window);
    QFont font("Liberation Serif");
    font.setPixelSize(29);
    font.setBold(true);
    label->setFont(font);
    label->setText(QTime::currentTime().toString("h:mm:ss"));
    layout->addWidget(label);
    window.setFixedSize(215, 49 + menu->sizeHint().height());
    window.move(200, 99);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout,
                     [label] { label->setText(QTime::currentTime().toString("h:mm:ss")); });
    timer.start(1000);
    window.show();
    return app.exec();
}
