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
#include "toolkit/Fonts.h"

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
    // Labels of one page with the same number here line their colons up, across its group boxes
    // (the runs of blanks in their captions are there for that); 0 for the others.
    int colonGroup = 0;
};

struct FieldPlace {
    edit::FieldRef field;
    QRect place;
    int fontHeight;
    // What a screen reader calls the field where the caption of the label on its row would not
    // tell it from another field (or there is no such label); null: that caption.
    const char* name = nullptr;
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

// Every label caption with its width, and the groups of labels whose colons line up.
struct LabelCaptions {
    std::vector<toolkit::CaptionPlace> captions;
    std::vector<toolkit::ColonGroup> colonGroups;
};
const LabelCaptions& AllLabelCaptions();

// The command buttons of the parameter view, left to right, and the file list view's buttons.
const std::vector<ButtonPlace>& CommandButtons();
const std::vector<ButtonPlace>& FileListButtons();

// A caption as a name: its runs of blanks made single, without the closing colon.
QString CaptionName(const QString& caption);

// The name a screen reader gives the field: its own, or the caption of the label on its row (the
// nearest one to its left) as a name.
QString FieldAccessibleName(const GroupLayout& group, const FieldPlace& field);

// The object name of a field: its role and, for numbered fields, its number ("phoneField2").
QString FieldObjectName(edit::FieldRef field);

}  // namespace tkx::ui
