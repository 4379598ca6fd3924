/*
 * Builds the program settings dialog with every control at a fixed position and size, shows a
 * settings record in it and reads a record back. The constructor builds the controls and fills
 * them from the settings. It then connects the mask's edits and element groups so that each change
 * composes a sample file name from what the dialog now shows. Settings starts from the record the
 * dialog was opened with and replaces only the fields that have controls, so the other fields pass
 * through unchanged. RunSettingsDialog copies that record back to the caller only when the dialog
 * is accepted.
 */
#include "export/SettingsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string_view>
#include <utility>

#include "edit/FileNameMask.h"
#include "toolkit/ButtonKeys.h"
#include "toolkit/Fonts.h"
#include "toolkit/Windows.h"
#include "ui/MainWindowLayout.h"

namespace tkx::exporting {
namespace {

using edit::MaskElement;
using toolkit::Bold;
using toolkit::FontByHeight;
using toolkit::kArial;

// The client area's size in pixels; every control below is placed by fixed coordinates inside it.
constexpr QSize kClientSize{754, 408};
constexpr int kCaptionFontHeight = 20;  // labels and buttons: a bold font of this cell height
constexpr int kLabelHeight = 20;
constexpr int kBoxHeight = 17;  // check boxes and radio buttons
constexpr int kEditHeight = 24;
// Each element group is 225 pixels wide and starts 248 pixels after the previous one, leaving 23
// pixels between groups; the second group starts at x = 8 + 248 = 256. Radio buttons are 22 pixels
// apart, 5 more than their height.
constexpr int kElementGroupStep = 248;
constexpr int kElementRadioStep = 22;

// The labels, all in the caption font; `inMask` puts a label inside the mask's group box.
struct LabelPlace {
    // True for labels placed in the mask's group box, whose coordinates are relative to that box;
    // false for labels on the dialog itself.
    bool inMask;
    const char* name;
    const char* caption;
    QPoint at;
    // The width the caption must fit in; CaptionFont takes every label's width into account when
    // it sizes the shared font.
    int width;
};
constexpr LabelPlace kLabels[] = {
    {false, "modeLabel", "Режима открытия/сохранения :", {8, 8}, 265},
    {false, "folderLabel", "Каталог сохранения файлов:", {8, 32}, 633},
    {true, "prefixLabel", "Префикс:", {8, 24}, 85},
    {true, "delimiter1Label", "Разделитель 1:", {200, 24}, 129},
    {true, "postfixLabel", "Постфикс:", {370, 24}, 89},
    {true, "delimiter2Label", "Разделитель 2:", {572, 24}, 129},
    {true, "exampleLabel", "Пример формирования имени файла по маске:", {8, 176}, 441},
};

// The radio buttons of an element group, top to bottom; the button's id is its element kind.
struct ElementChoice {
    // This is also the button's id in its QButtonGroup, so checkedId() reads back as this element
    // kind.
    MaskElement kind;
    const char* caption;
    // Joined into the radio's object name with the place number, for example element1PrefixRadio.
    const char* role;
};
constexpr ElementChoice kElementChoices[] = {
    {MaskElement::Empty, "Пусто", "Empty"},
    {MaskElement::Prefix, "Префикс", "Prefix"},
    {MaskElement::Identifier, "Идентификатор", "Identifier"},
    {MaskElement::Postfix, "Постфикс", "Postfix"},
};

// The characters a file name may not hold on any of the systems the files travel to.
const QString kRefusedInFileName = QStringLiteral("\\/:*?\"<>|");

// True as soon as any one character of the text is refused. Empty text, as keys such as arrows
// give, is never refused.
bool Refused(const QString& typed) {
    for (const QChar c : typed) {
        if (kRefusedInFileName.contains(c)) return true;
    }
    return false;
}

// An edit for a part of a file name: typed characters that a file name may not hold are refused.
// Text set by the program or pasted is taken as it is.
class FileNamePartEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // A refused key is accepted and dropped, so it neither reaches the edit nor passes on to
        // the parent widget.
        if (Refused(event->text())) return event->accept();
        QLineEdit::keyPressEvent(event);
    }

    // Characters composed by an input method are typed too.
    void inputMethodEvent(QInputMethodEvent* event) override {
        if (!Refused(event->commitString())) return QLineEdit::inputMethodEvent(event);
        // Only the refused characters are dropped from the committed text; the preedit text, its
        // attributes and the replacement range are kept. A commit of "a:b" becomes "ab".
        QString kept = event->commitString();
        kept.removeIf([](QChar c) { return kRefusedInFileName.contains(c); });
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&filtered);
    }
};

// The font of the labels and buttons. Its size is the largest up to the layout's height at which
// every label shows its whole caption in its width.
QFont CaptionFont() {
    // Computed once, on first use, and shared by every later label and button.
    static const QFont font = [] {
        std::vector<toolkit::CaptionPlace> captions;
        for (const LabelPlace& label : kLabels) {
            captions.emplace_back(QString::fromUtf8(label.caption), label.width);
        }
        return toolkit::FitCaptions(FontByHeight(kArial, kCaptionFontHeight, Bold), captions);
    }();
    return font;
}

// Sets only the object name and geometry and returns the same widget typed as given, so callers
// can keep configuring it.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, QRect place) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

void AddLabel(QWidget* parent, const LabelPlace& place) {
    auto* label = Place(new QLabel(QString::fromUtf8(place.caption), parent), place.name,
                        QRect(place.at, QSize(place.width, kLabelHeight)));
    label->setFont(CaptionFont());
}

// Buttons share the caption font, and a screen reader reads each by its caption.
QPushButton* AddButton(QWidget* parent, const char* name, const char* text, QRect place) {
    auto* button = Place(new QPushButton(QString::fromUtf8(text), parent), name, place);
    button->setFont(CaptionFont());
    button->setAccessibleName(button->text());
    button->setAutoDefault(false);  // Enter in an edit presses nothing
    return button;
}

template <typename Box>
Box* AddBox(QWidget* parent, const char* name, const char* text, QPoint at, int width, bool bold) {
    auto* box =
        Place(new Box(QString::fromUtf8(text), parent), name, QRect(at, QSize(width, kBoxHeight)));
    // Bold boxes take their parent's font made bold, so they follow the dialog's or the group's
    // font, not the caption font.
    if (bold) {
        QFont font = parent->font();
        font.setBold(true);
        box->setFont(font);
    }
    return box;
}

QString ToText(const std::string& utf8) { return QString::fromUtf8(utf8); }

}  // namespace

Config_Form::Config_Form(QWidget* owner, const edit::TParamWork& settings)
    : QDialog(owner), shown_(settings) {
    toolkit::UseDialogFrame(*this);
    setWindowTitle(QStringLiteral("Настройки программы"));
    setFont(toolkit::WindowFont(kArial));
    toolkit::FixClientSize(*this, kClientSize);
    Build();
    Fill(settings);
    // These are connected after Fill, so filling does not compose the example once per field; the
    // single ShowExample at the end composes it.
    for (QLineEdit* edit : {prefix_, delimiter1_, postfix_, delimiter2_}) {
        connect(edit, &QLineEdit::textChanged, this, &Config_Form::ShowExample);
    }
    for (QButtonGroup* group : elements_) {
        // idToggled fires both for the button that is unchecked and for the one that is checked.
        // Only the checked one composes the example, so one change composes it once.
        connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
            if (checked) ShowExample();
        });
    }
    ShowExample();
}

void Config_Form::Build() {
    ordinaryMode_ = AddBox<QRadioButton>(this, "ordinaryModeRadio", "обычный", {272, 8}, 89, false);
    listMode_ = AddBox<QRadioButton>(this, "listModeRadio", "список", {368, 8}, 97, false);
    folder_ = Place<QLineEdit>(new QLineEdit(this), "folderEdit", {8, 56, 633, kEditHeight});
    QPushButton* browse = AddButton(this, "browseButton", "выбрать", {648, 53, 97, 30});
    preview_ = AddBox<QCheckBox>(this, "previewBox", "  Предварительный просмотр печати", {10, 84},
                                 631, true);
    maskMode_ =
        AddBox<QCheckBox>(this, "maskModeBox", "  При сохранении формировать имя файла по маске",
                          {10, 108}, 631, true);

    auto* mask = Place(new QGroupBox(QStringLiteral("Параметры формирования имени файла:"), this),
                       "maskGroup", {8, 132, 737, 229});
    maskGroup_ = mask;
    prefix_ = Place<QLineEdit>(new FileNamePartEdit(mask), "prefixEdit", {96, 22, 97, kEditHeight});
    delimiter1_ =
        Place<QLineEdit>(new FileNamePartEdit(mask), "delimiter1Edit", {332, 22, 26, kEditHeight});
    postfix_ =
        Place<QLineEdit>(new FileNamePartEdit(mask), "postfixEdit", {462, 22, 99, kEditHeight});
    delimiter2_ =
        Place<QLineEdit>(new FileNamePartEdit(mask), "delimiter2Edit", {702, 22, 25, kEditHeight});

    // Each element place gets its own group box and its own button group, so each place has
    // exactly one checked element.
    for (int place = 0; place < edit::kMaskElements; ++place) {
        const QString number = QString::number(place + 1);
        auto* box = new QGroupBox(QStringLiteral("Элемент №%1:").arg(number), mask);
        box->setObjectName(QStringLiteral("element%1Group").arg(number));
        box->setGeometry(8 + kElementGroupStep * place, 56, 225, 110);
        // The button group's parent is its box, which deletes it along with itself.
        elements_[place] = new QButtonGroup(box);
        int y = 18;
        for (const ElementChoice& choice : kElementChoices) {
            // The empty object name is replaced right below by one built from the place number and
            // the role.
            auto* radio = AddBox<QRadioButton>(box, "", choice.caption, {8, y}, 209, true);
            radio->setObjectName(
                QStringLiteral("element%1%2Radio").arg(number, QLatin1String(choice.role)));
            elements_[place]->addButton(radio, static_cast<int>(choice.kind));
            y += kElementRadioStep;
        }
        toolkit::TabToCheckedRadio(*elements_[place]);
    }
    for (const LabelPlace& label : kLabels) AddLabel(label.inMask ? maskGroup_ : this, label);
    example_ = Place<QLineEdit>(new QLineEdit(mask), "exampleEdit", {8, 198, 721, kEditHeight});
    example_->setReadOnly(true);

    // Each edit is called by the caption of its label.
    const std::pair<QLineEdit*, std::string_view> named[] = {
        {folder_, "folderLabel"},         {prefix_, "prefixLabel"},
        {delimiter1_, "delimiter1Label"}, {postfix_, "postfixLabel"},
        {delimiter2_, "delimiter2Label"}, {example_, "exampleLabel"},
    };
    // Each edit takes the caption of the label whose object name matches, passed through
    // CaptionName, so a screen reader names the edit as its label reads.
    for (const auto& [edit, labelName] : named) {
        for (const LabelPlace& label : kLabels) {
            if (labelName == label.name) {
                edit->setAccessibleName(ui::CaptionName(QString::fromUtf8(label.caption)));
            }
        }
    }

    QPushButton* save = AddButton(this, "saveButton", "Сохранить", {152, 370, 121, 30});
    QPushButton* refuse = AddButton(this, "refuseButton", "Отказаться", {432, 370, 121, 30});
    connect(browse, &QPushButton::clicked, this, &Config_Form::BrowseFolder);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(refuse, &QPushButton::clicked, this, &QDialog::reject);
}

void Config_Form::Fill(const edit::TParamWork& settings) {
    // Focus starts on whichever mode radio is checked.
    QRadioButton* mode = settings.listMode ? listMode_ : ordinaryMode_;
    mode->setChecked(true);
    mode->setFocus();
    folder_->setText(ToText(settings.saveFolder));
    preview_->setChecked(settings.preview);
    maskMode_->setChecked(settings.maskMode);
    prefix_->setText(ToText(settings.prefix));
    delimiter1_->setText(ToText(settings.delimiter1));
    delimiter2_->setText(ToText(settings.delimiter2));
    postfix_->setText(ToText(settings.postfix));
    for (int place = 0; place < edit::kMaskElements; ++place) {
        int kind = static_cast<int>(settings.elements[place]);
        // A stored kind that matches no element choice falls back to the default element for that
        // place. This way every group ends up with a checked button and checkedId() never reads -1
        // in Settings.
        if (elements_[place]->button(kind) == nullptr) {
            kind = static_cast<int>(edit::DefaultElement(place));
        }
        elements_[place]->button(kind)->setChecked(true);
    }
    // The mask's controls follow the mask mode the dialog was opened with; the group's own frame
    // and caption stay as they are.
    for (auto* control : maskGroup_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Only the box's direct children are switched. The element radio buttons sit inside their
        // element group boxes, which are direct children, so they follow those boxes' enabled
        // state.
        control->setEnabled(settings.maskMode);
    }
}

edit::TParamWork Config_Form::Settings() const {
    edit::TParamWork settings = shown_;
    settings.listMode = listMode_->isChecked();
    // The folder is read back through WithTrailingSeparator, whatever was typed or chosen.
    settings.saveFolder = edit::WithTrailingSeparator(folder_->text().toStdString());
    settings.preview = preview_->isChecked();
    settings.maskMode = maskMode_->isChecked();
    settings.prefix = prefix_->text().toStdString();
    settings.delimiter1 = delimiter1_->text().toStdString();
    settings.delimiter2 = delimiter2_->text().toStdString();
    settings.postfix = postfix_->text().toStdString();
    for (int place = 0; place < edit::kMaskElements; ++place) {
        // checkedId() gives the kind each radio was added with from kElementChoices.
        settings.elements[place] = static_cast<MaskElement>(elements_[place]->checkedId());
    }
    return settings;
}

// Composes a file name from the settings as shown right now, with the sample identifier, so edits
// that are not yet saved appear in the example at once.
void Config_Form::ShowExample() {
    example_->setText(
        ToText(edit::ComposeFileName(Settings(), std::string(edit::kMaskSampleIdentifier))));
}

void Config_Form::BrowseFolder() {
    QFileDialog browser(this, QStringLiteral("Выбор папки сохранения конфигураций"));
    browser.setFileMode(QFileDialog::Directory);
    // Qt's own dialog everywhere: folders of the file system only, with an edit for the path.
    browser.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // The browser opens in the folder now in the edit, whether typed or chosen earlier.
    browser.setDirectory(ToText(edit::WithTrailingSeparator(folder_->text().toStdString())));
    if (toolkit::RunModal(browser) != QDialog::Accepted) return;
    const QStringList chosen = browser.selectedFiles();
    // An accepted browser with no selection leaves the edit unchanged.
    if (chosen.isEmpty()) return;
    folder_->setText(ToText(edit::WithTrailingSeparator(chosen.front().toStdString())));
}

bool RunSettingsDialog(QWidget* owner, edit::TParamWork& settings) {
    Config_Form dialog(owner, settings);
    // The dialog is centred over its owner before it is run.
    toolkit::CentreOver(dialog, owner);
    if (toolkit::RunModal(dialog) != QDialog::Accepted) return false;
    // Only an accepted dialog writes back; on refusal or close, the caller's settings are left as
    // they were.
    settings = dialog.Settings();
    return true;
}

}  // namespace tkx::exporting
