// Where every control of the main window stands, as data: the pages with their group boxes,
// labels and fields, the command buttons and the file list view. The order of each list is the
// order in which the controls are created, which is also the Tab order.
#pragma once

#include <QRect>
#include <QString>
#include <optional>
#include <span>
#include <vector>

#include "edit/Fields.h"

namespace tkx::ui {

inline constexpr QSize kMainClientSize{792, 407};
inline constexpr QRect kPageControlPlace{8, 8, 777, 353};
inline constexpr int kCommandRowY = 368;
inline constexpr int kCommandRowHeight = 33;
inline constexpr int kLabelHeight = 22;
inline constexpr int kButtonFontHeight = 20;
inline constexpr int kTabFontHeight = 22;
inline constexpr int kGroupFontHeight = 17;

struct LabelPlace {
    const char* caption;
    int x;
    int y;
    int width;
};

struct FieldPlace {
    edit::FieldRef field;
    QRect place;
    int fontHeight;
};

struct ButtonPlace {
    const char* name;  // the object name, by role
    const char* caption;
    QRect place;
};

struct GroupLayout {
    const char* caption;
    QRect place;
    std::vector<LabelPlace> labels;
    std::vector<FieldPlace> fields;
    std::optional<ButtonPlace> button;  // created after the fields
};

struct PageLayout {
    edit::Page page;
    const char* tab;
    std::optional<ButtonPlace> checkBox;  // created before the groups
    std::vector<GroupLayout> groups;
};

// The pages in tab order.
const std::vector<PageLayout>& Pages();

// The command buttons of the parameter view, left to right, and the file list view's buttons.
const std::vector<ButtonPlace>& CommandButtons();
const std::vector<ButtonPlace>& FileListButtons();

// The object name of a field: its role and, for numbered fields, its number ("phoneField2").
QString FieldObjectName(edit::FieldRef field);

}  // namespace tkx::ui
