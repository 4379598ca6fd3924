// The yardstick of the start-up benchmark: a plain Qt Widgets window with the main window's
// visible content built the ordinary way. A tab widget with the three pages, their group boxes,
// labels and line edits, the GPRS box, "Генерация" and the seven command buttons, each in fixed
// fonts of the main window's sizes (no fitting), every page built at once. It tells when its
// window reached the screen as tkx40cfg does.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "toolkit/ShownMark.h"
#include "ui/MainWindowLayout.h"

namespace {

using namespace tkx::ui;

QFont Fixed(const char* family, int pixels, bool italic = false) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

QPushButton* Button(QWidget* parent, const ButtonPlace& place) {
    auto* button = new QPushButton(QString::fromUtf8(place.caption), parent);
    button->setGeometry(place.place);
    button->setFont(Fixed("Liberation Sans", kButtonFontHeight));
    return button;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(kMainClientSize);
    window.setWindowTitle(QStringLiteral("plain"));
    window.setFont(QFont(QStringLiteral("Liberation Sans")));
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(kPageControlPlace);
    tabs->tabBar()->setFont(Fixed("Liberation Sans", kTabFontHeight, true));
    for (const PageLayout& layout : Pages()) {
        auto* page = new QWidget;
        tabs->addTab(page, QString::fromUtf8(layout.tab));
        if (layout.checkBox) {
            auto* box = new QCheckBox(QString::fromUtf8(layout.checkBox->caption), page);
            box->setGeometry(layout.checkBox->place);
            box->setFont(Fixed("Liberation Sans", kButtonFontHeight));
            box->setChecked(true);
        }
        for (const GroupLayout& group : layout.groups) {
            auto* box = new QGroupBox(QString::fromUtf8(group.caption), page);
            box->setGeometry(group.place);
            box->setFont(Fixed("Liberation Sans", kGroupFontHeight));
            for (const LabelPlace& place : group.labels) {
                auto* label = new QLabel(QString::fromUtf8(place.caption), box);
                label->setGeometry(place.x, place.y, place.width, kLabelHeight);
                label->setFont(Fixed("Liberation Sans", kLabelHeight - 6));
            }
            for (const FieldPlace& place : group.fields) {
                auto* field = new QLineEdit(box);
                field->setGeometry(place.place);
                field->setFont(Fixed("Liberation Mono", place.fontHeight - 6));
            }
            if (group.button) Button(box, *group.button);
        }
    }
    for (const ButtonPlace& place : CommandButtons()) Button(&window, place);
    window.show();
    tkx::toolkit::QuitOnceShownIfAsked(window);
    return QApplication::exec();
}
