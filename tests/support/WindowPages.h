// The main window makes a page's controls when the page is first shown, and the file list view
// when it is first entered: a test that reads them opens them first, as a person does, by a click
// on the page's tab or on "Открыть".
#pragma once

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest/QTest>
#include <optional>

#include "toolkit/MaskedEdit.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowLayout.h"

namespace tkx::test {

// A click on the tab of a page.
inline void ClickPage(ui::MainWindow& window, edit::Page page) {
    QTabBar* tabs = window.findChild<QTabWidget*>("pageControl")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(static_cast<int>(page)).center());
}

// The page that holds the control with this object name (a field or the GPRS box).
inline std::optional<edit::Page> PageHolding(const QString& name) {
    for (const ui::PageLayout& page : ui::Pages()) {
        if (page.checkBox && name == QLatin1String(page.checkBox->name)) return page.page;
        for (const ui::GroupLayout& group : page.groups) {
            if (group.button && name == QLatin1String(group.button->name)) return page.page;
            for (const ui::FieldPlace& place : group.fields) {
                if (name == ui::FieldObjectName(place.field)) return page.page;
            }
        }
    }
    return std::nullopt;
}

// The control of a page, its page shown first by a click on its tab when it was never shown.
template <class Control = toolkit::MaskedEdit>
Control* PageControl(ui::MainWindow& window, const QString& name) {
    if (auto* control = window.findChild<Control*>(name)) return control;
    if (const std::optional<edit::Page> page = PageHolding(name)) ClickPage(window, *page);
    return window.findChild<Control*>(name);
}

// Every page shown once, by clicks on their tabs, then the page that was shown before.
inline void ShowEveryPage(ui::MainWindow& window) {
    const edit::Page shown = window.CurrentPage();
    for (const ui::PageLayout& page : ui::Pages()) ClickPage(window, page.page);
    ClickPage(window, shown);
}

}  // namespace tkx::test
