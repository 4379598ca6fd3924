/*
 * Builds the configurator's main window and runs its commands over one configuration record. The
 * pages are made lazily: the first page when the window is built, the others the first time they
 * are selected. A page change moves the values of the page being left into the record and fills
 * the new page from it. The commands read files into the record, write it out, or pass it on to
 * attached commands after the fields were taken back and validated. The file list view is made on
 * the first "open" in list mode, and the startup file is read when the window is first shown.
 */
#include "ui/MainWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <array>

#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "config/EncryptedFile.h"
#include "edit/FileNameMask.h"
#include "edit/KeyGeneration.h"
#include "edit/ListIdentifier.h"
#include "edit/OpenEncrypted.h"
#include "edit/PasteIntoField.h"
#include "edit/Reset.h"
#include "edit/SaveMessages.h"
#include "edit/Validation.h"
#include "platform/FileIo.h"
#include "platform/OutputFile.h"
#include "platform/ProgramSettingsStore.h"
#include "platform/WriteJournal.h"
#include "toolkit/Contrast.h"
#include "toolkit/Fonts.h"
#include "toolkit/MaskedEdit.h"
#include "toolkit/PathText.h"
#include "toolkit/Windows.h"
#include "ui/KeyDialog.h"
#include "ui/MessageWindows.h"
#include "ui/Startup.h"
#include "ui/Titles.h"
#include "ui/ValidationPresenter.h"

namespace tkx::ui {
namespace {

using toolkit::Bold;
using toolkit::FontByHeight;
using toolkit::kArial;
using toolkit::kCourierNew;

// The timer belongs to the window, and the file list view is given a pointer to it.
constexpr int kIdentifierReadIntervalMs = 50;
const QColor kCounterColour{0, 0, 128};

// LocalPath turns shown text into the byte path used for file access, and ShownPath turns a byte
// path back into text for titles, dialogs and messages.
std::string LocalPath(const QString& name) { return toolkit::PathBytes(name); }
QString ShownPath(const std::string& path) { return toolkit::PathText(path); }

const QColor kFileListTextColour{48, 104, 255};

// Labels are bold Arial. The runs of blanks in their captions line the colons of a group up in
// that face; the size is the largest at which they do and every caption fits its label's width.
QFont LabelFont() {
    // The font is computed once, from the captions of all pages, so pages made later get the same
    // size and alignment as the first one.
    static const QFont font = [] {
        const LabelCaptions& labels = AllLabelCaptions();
        return toolkit::AlignColons(FontByHeight(kArial, kLabelHeight, Bold), labels.colonGroups,
                                    labels.captions);
    }();
    return font;
}

// The length of a fixed-width mask (its text at creation); 0 for fields of free length.
int MaskLength(const edit::FieldSpec& spec) {
    // Only normalised fields have a fixed width, equal to the length of their initial text; an
    // initial text of 5 characters gives 5.
    return spec.normalise ? static_cast<int>(spec.initial.size()) : 0;
}

QFont ButtonFont() { return FontByHeight(kArial, kButtonFontHeight, Bold); }

void AddLabel(QWidget* parent, const LabelPlace& place) {
    auto* label = new QLabel(QString::fromUtf8(place.caption), parent);
    label->setGeometry(place.x, place.y, place.width, kLabelHeight);
    label->setFont(LabelFont());
}

// Ok and Failed both fall to the general failure; the only caller maps a status after the write
// was not ok.
edit::SaveFailure SaveFailureOf(platform::WriteStatus status) {
    switch (status) {
        case platform::WriteStatus::NotReplaceable:
            return edit::SaveFailure::NotReplaceable;
        case platform::WriteStatus::NotDurable:
            return edit::SaveFailure::NotDurable;
        case platform::WriteStatus::NotAFile:
            return edit::SaveFailure::NotAFile;
        case platform::WriteStatus::Ok:
        case platform::WriteStatus::Failed:
            break;
    }
    return edit::SaveFailure::Failed;
}

}  // namespace

MainWindow::MainWindow(QStringList arguments) : arguments_(std::move(arguments)) {
    // Parsing an empty text sets the lexer and the record up before any widget is made; the real
    // defaults and the startup file come in RunStartup.
    config::ReadConfiguration(lexer_, std::string(), record_);

    setWindowTitle(BaseTitle());
    setFont(toolkit::WindowFont(kArial));
    toolkit::FixClientSize(*this, kMainClientSize);
    identifierTimer_.setInterval(kIdentifierReadIntervalMs);

    BuildPages();
    BuildCommandButtons();
    SetTabOrder();

    toolkit::CentreOver(*this, nullptr);
}

QPushButton* MainWindow::AddButton(QWidget* parent, const ButtonPlace& place) {
    auto* button = new QPushButton(QString::fromUtf8(place.caption), parent);
    button->setObjectName(QString::fromLatin1(place.name));
    button->setGeometry(place.place);
    button->setFont(ButtonFont());
    button->setAccessibleName(button->text());
    // Buttons are not auto-default, so none of them becomes the default button when it takes
    // focus.
    button->setAutoDefault(false);
    return button;
}

void MainWindow::BuildPages() {
    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("pageControl"));
    pageControl_->setGeometry(kPageControlPlace);
    pageControl_->tabBar()->setFont(FontByHeight(kArial, kTabFontHeight, Bold | toolkit::Italic));

    // The controls of a page are made when it is first shown: the window reaches the screen
    // sooner, and a page never shown costs no memory. Its fields keep their texts until then.
    for (const PageLayout& layout : Pages()) {
        auto* page = new QWidget;
        pageControl_->addTab(page, QString::fromUtf8(layout.tab));
        // Tabs are added in the order of Pages(), while pages_ is indexed by page value;
        // SelectPage and CurrentPage treat the tab index as the page value, so the two orders must
        // agree.
        pages_[static_cast<std::size_t>(layout.page)] = page;
    }
    // The general page is made now because it is shown first. The change signal is connected only
    // after index 0 is set, so OnPageChanged does not run while the window is being built.
    BuildPage(edit::Page::General);
    pageControl_->setCurrentIndex(0);
    connect(pageControl_, &QTabWidget::currentChanged, this, &MainWindow::OnPageChanged);
}

void MainWindow::BuildPage(edit::Page shown) {
    const auto index = static_cast<std::size_t>(shown);
    // A non-empty control list marks a page as already made.
    if (!pageControls_[index].empty()) return;
    const PageLayout& layout = Pages()[index];
    QWidget* page = pages_[index];
    std::vector<QWidget*>& focusOrder = pageControls_[index];
    if (layout.checkBox) {
        gprsBox_ = new QCheckBox(QString::fromUtf8(layout.checkBox->caption), page);
        gprsBox_->setObjectName(QString::fromLatin1(layout.checkBox->name));
        gprsBox_->setGeometry(layout.checkBox->place);
        gprsBox_->setFont(ButtonFont());
        gprsBox_->setAccessibleName(gprsBox_->text());
        // The box starts checked, and the record's GPRS flag is changed only by clicks.
        gprsBox_->setChecked(true);
        focusOrder.push_back(gprsBox_);
        connect(gprsBox_, &QCheckBox::clicked, this, &MainWindow::OnGprsClicked);
    }
    for (const GroupLayout& group : layout.groups) {
        // The caption is measured when it is set: in the box's own font, not the window's.
        auto* box = new QGroupBox(page);
        box->setGeometry(group.place);
        box->setFont(FontByHeight(kArial, kGroupFontHeight, Bold));
        box->setTitle(QString::fromUtf8(group.caption));
        // Only the GPRS page's groups are collected, and ApplyGprsEnabling enables or disables
        // them as a whole.
        if (layout.page == edit::Page::Gprs) gprsGroups_.push_back(box);
        for (const LabelPlace& label : group.labels) AddLabel(box, label);
        for (const FieldPlace& place : group.fields) {
            auto* field = new toolkit::MaskedEdit(edit::SpecOf(place.field.kind), box);
            field->setObjectName(FieldObjectName(place.field));
            field->setAccessibleName(FieldAccessibleName(group, place));
            field->setGeometry(place.place);
            field->setFont(FontByHeight(kCourierNew, place.fontHeight, Bold));
            // Fields of free length keep the font size from the layout.
            if (const int length = MaskLength(edit::SpecOf(place.field.kind)); length > 0) {
                toolkit::FitFontToField(*field, length);
            }
            fields_.Add(place.field, field);
            ConnectFieldHooks(*field, place.field, layout.page);
            focusOrder.push_back(field);
        }
        if (group.button) {
            QPushButton* generate = AddButton(box, *group.button);
            focusOrder.push_back(generate);
            connect(generate, &QPushButton::clicked, this, &MainWindow::GenerateChannelKey);
        }
    }
    // The box is handed to the field set only while its own page is being made, and that happens
    // once, because pages are never rebuilt.
    if (gprsBox_ != nullptr && gprsBox_->parentWidget() == page) {
        fields_.SetGprsBox(gprsBox_, [this](bool checked) { ApplyGprsEnabling(checked); });
    }
    // Controls made for a page on the screen are shown with it.
    for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        control->show();
    }
    // The chain is rebuilt so that the new page's controls take their place in it.
    SetTabOrder();
}

void MainWindow::ConnectFieldHooks(toolkit::MaskedEdit& field, edit::FieldRef ref,
                                   edit::Page page) {
    // A value set into a field of a hidden page (only assistive technology reaches one) is
    // stored at once, or showing the page would bring the record's value back over it.
    field.SetAccessibleEditHook([this, page] {
        // Nothing is stored for the shown page, whose fields go into the record when the page is
        // left or when a command takes the window.
        if (page != static_cast<edit::Page>(shownPage_)) edit::PageToRecord(page, fields_, record_);
    });
    // A server pasted with its port, into its address or its port, fills in both.
    if (ref.kind == edit::FieldKind::ServerAddress || ref.kind == edit::FieldKind::ServerPort) {
        // When the pasted text is not an address with a port, the hook returns false and fills
        // nothing. Otherwise both fields of the same server instance `k` are set.
        field.SetPasteHook([this, k = ref.instance](const std::string& pasted) {
            const std::optional<edit::AddressAndPort> server = edit::AddressWithPortOf(pasted);
            if (!server) return false;
            fields_.SetText({edit::FieldKind::ServerAddress, k}, server->address);
            fields_.SetText({edit::FieldKind::ServerPort, k}, server->port);
            return true;
        });
    }
}

void MainWindow::BuildCommandButtons() {
    // Buttons are matched to these handlers by object name; a name found in neither this table nor
    // the settings check gets no handler.
    const std::vector<std::pair<std::string_view, void (MainWindow::*)()>> commands{
        {"openButton", &MainWindow::OpenCommand},
        {"saveButton", &MainWindow::SaveCommand},
        {"toDeviceButton", &MainWindow::ToDeviceCommand},
        {"printButton", &MainWindow::PrintCommand},
        {"resetButton", &MainWindow::ResetCommand},
        {"exitButton", &MainWindow::ExitCommand},
    };
    // These controls are hidden together while the file list takes their place.
    parameterView_.push_back(pageControl_);
    for (const ButtonPlace& place : CommandButtons()) {
        QPushButton* button = AddButton(this, place);
        parameterView_.push_back(button);
        commandButtons_.push_back(button);
        if (place.name == std::string_view("settingsButton")) {
            connect(button, &QPushButton::clicked, this,
                    [this] { RunAttached(AttachedCommand::Settings); });
        }
        for (const auto& [name, command] : commands) {
            if (name == place.name) connect(button, &QPushButton::clicked, this, command);
        }
    }
}

FileListView& MainWindow::FileList() {
    if (!fileListView_) BuildFileListView();
    return *fileListView_;
}

// Made when the list is first entered, hidden until FileListView shows it.
void MainWindow::BuildFileListView() {
    fileList_ = new QTreeWidget(this);
    fileList_->setObjectName(QStringLiteral("fileList"));
    fileList_->setAccessibleName(QStringLiteral("Список конфигураций"));
    fileList_->setGeometry(kPageControlPlace);
    fileList_->setRootIsDecorated(false);
    fileList_->setSelectionMode(QAbstractItemView::SingleSelection);
    fileList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    fileList_->setHeaderLabels(
        {QStringLiteral("Ш"), QStringLiteral("Идентификатор"), QStringLiteral("Файл")});
    fileList_->setFont(FontByHeight(kCourierNew, 20, Bold));
    // The list's text colour is set through the readable-text helper, which is given both the text
    // and base palette roles.
    toolkit::SetReadableText(*fileList_, QPalette::Text, QPalette::Base, kFileListTextColour);
    fileList_->setColumnWidth(0, 75);
    fileList_->setColumnWidth(1, 195);
    fileList_->setColumnWidth(2, 780);
    fileList_->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    fileList_->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    fileList_->headerItem()->setTextAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
    fileList_->hide();

    for (const ButtonPlace& place : FileListButtons()) {
        QPushButton* button = AddButton(this, place);
        button->hide();
        fileListButtons_.push_back(button);
    }
    // "Открыть файл" waits for an entry to be selected.
    findChild<QPushButton*>(QStringLiteral("openFileButton"))->setEnabled(false);

    // The placeholder is the widest text the counter shows, and the font is fitted to it below.
    positionCounter_ = new QLabel(QStringLiteral("9999 из 9999"), this);
    positionCounter_->setObjectName(QStringLiteral("positionCounter"));
    positionCounter_->setGeometry(296, kCommandRowY, 177, kCommandRowHeight);
    // Its widest text, four digits of each number, is seen whole.
    positionCounter_->setFont(
        toolkit::FitCaptions(FontByHeight(kArial, kCommandRowHeight, Bold),
                             {{positionCounter_->text(), positionCounter_->width()}}));
    QPalette counterPalette = positionCounter_->palette();
    counterPalette.setColor(QPalette::WindowText, kCounterColour);
    positionCounter_->setPalette(counterPalette);
    // Its text colour changes while the list is read; its background follows it.
    toolkit::KeepBackgroundReadable(*positionCounter_);
    positionCounter_->hide();

    // The controls are taken by position, so FileListButtons() must list cancel, open file and
    // choose manually in that order.
    fileListView_ = std::make_unique<FileListView>(
        FileListControls{fileList_, positionCounter_, fileListButtons_[0], fileListButtons_[1],
                         fileListButtons_[2], &identifierTimer_},
        FileListView::Hooks{
            [this](bool shown) { ShowParameterView(shown); },
            [this](const edit::ListEntry& entry, const std::string& path) {
                return OpenListEntry(entry, path);
            },
            [this] { OpenByDialog(); },
        });
    SetTabOrder();
}

// The Tab order is the order of the layout: the pages (those made so far) in tab order, the
// command buttons, then the file list and its buttons. Controls made later come into the chain
// at their place.
void MainWindow::SetTabOrder() {
    // The page control comes first, and each consecutive pair in the vector is then chained.
    std::vector<QWidget*> order{pageControl_};
    for (const std::vector<QWidget*>& page : pageControls_) {
        order.insert(order.end(), page.begin(), page.end());
    }
    order.insert(order.end(), commandButtons_.begin(), commandButtons_.end());
    if (fileList_ != nullptr) {
        order.push_back(fileList_);
        order.insert(order.end(), fileListButtons_.begin(), fileListButtons_.end());
    }
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void MainWindow::showEvent(QShowEvent* event) {
    // The flag makes sure startup runs on the first show only, not every time the window is shown
    // again.
    if (!started_) {
        started_ = true;
        RunStartup();
    }
    QWidget::showEvent(event);
}

void MainWindow::RunStartup() {
    // Settings are loaded here, so Settings() holds its defaults until the window is first shown.
    settings_ = platform::LoadProgramSettings();
    record_.ResetToDefaults();
    const QString name = StartupFileName(arguments_);
    const std::string path = LocalPath(name);
    // An encrypted file starts with no key; one that is not opened leaves the defaults.
    if (QFileInfo::exists(name) &&
        ReadConfigurationFile(path, config::HasEncryptedExtension(path), std::string())) {
        setWindowTitle(StartupTitle(name));
    } else {
        setWindowTitle(BaseTitle());
    }
    edit::ValidateAll(record_);
    // The startup record is validated and then shown in the fields.
    edit::RecordToWindow(record_, fields_);
}

bool MainWindow::ReadConfigurationFile(const std::string& path, bool encrypted, std::string key) {
    // Only the first bytes of an encrypted file count; a plain text is read whole.
    platform::ReadResult file = encrypted
                                    ? platform::ReadFileStart(path, config::kEncryptedReadLimit)
                                    : platform::ReadWholeFile(path);
    // A file refused for its size or its status gives a message and leaves the record as it was.
    if (file.refused()) {
        const edit::MessageTexts message = edit::RefusedFileMessage(
            ShownPath(path).toStdString(), file.status == platform::ReadStatus::TooLarge);
        ShowErrorWindow(this, message.first, message.second, true);
        return false;
    }
    if (encrypted) {
        // An unreadable file has no bytes, and so the wrong signature.
        KeyDialogPrompt prompt(this, lastKey_);
        // Failure returns before any reset, so the record keeps its earlier contents.
        if (!edit::OpenEncryptedFile(file.data, key, prompt, lexer_)) return false;
        record_.ResetToDefaults();
        config::Parse(lexer_, record_);
        // The key that opened the file is put back into the record.
        edit::FillInFileKey(record_, key);
        return true;
    }
    // An unreadable file reads as an empty text, which leaves the defaults.
    record_.ResetToDefaults();
    config::ReadConfiguration(lexer_, std::move(file.data), record_);
    return true;
}

void MainWindow::ShowOpenedFile(const std::string& path) {
    setWindowTitle(FileTitle(ShownPath(path)));
    edit::ValidateAll(record_);
    edit::RecordToWindow(record_, fields_);
}

void MainWindow::OpenCommand() {
    if (settings_.listMode) {
        FileList().Enter(settings_.saveFolder);
    } else {
        OpenByDialog();
    }
}

void MainWindow::OpenByDialog() {
    // The initial folder is offered only in list mode; the places are offered in both modes.
    if (settings_.listMode) openDialog_.OfferInitialFolder(ShownPath(settings_.saveFolder));
    openDialog_.OfferPlaces(ShownPath(settings_.saveFolder));
    const std::optional<QString> name = openDialog_.Choose();
    if (!name) return;
    const std::string path = LocalPath(*name);
    // The key last entered is tried first; the dialog is asked only if it does not open the file.
    if (!ReadConfigurationFile(path, config::HasEncryptedExtension(path), lastKey_)) return;
    ShowOpenedFile(path);
}

bool MainWindow::OpenListEntry(const edit::ListEntry& entry, const std::string& path) {
    // Whether the entry is encrypted comes from the list entry, not from the file's extension.
    if (!ReadConfigurationFile(path, entry.encrypted, lastKey_)) return false;
    ShowOpenedFile(path);
    return true;
}

void MainWindow::ShowParameterView(bool shown) {
    for (QWidget* widget : parameterView_) widget->setVisible(shown);
}

void MainWindow::SelectPage(edit::Page page) {
    // This fires currentChanged when the index changes, so OnPageChanged runs the page hooks.
    pageControl_->setCurrentIndex(static_cast<int>(page));
}

edit::Page MainWindow::CurrentPage() const {
    return static_cast<edit::Page>(pageControl_->currentIndex());
}

// The order matters. For a change from 0 to 2, page 2 is made first so its fields exist, page 0's
// fields are stored while shownPage_ is still 0, shownPage_ becomes 2, and then page 2 is filled
// from the record.
void MainWindow::OnPageChanged(int index) {
    BuildPage(static_cast<edit::Page>(index));
    edit::PageToRecord(static_cast<edit::Page>(shownPage_), fields_, record_);
    shownPage_ = index;
    edit::PageToWindow(static_cast<edit::Page>(index), record_, fields_);
}

void MainWindow::OnGprsClicked(bool checked) {
    // The first value byte of the GPRS item holds the flag, 1 for checked and 0 for unchecked.
    record_.At(config::Item::GprsActive).Value[0] = checked ? 1 : 0;
    ApplyGprsEnabling(checked);
}

void MainWindow::ApplyGprsEnabling(bool checked) {
    for (QGroupBox* group : gprsGroups_) group->setEnabled(checked);
}

bool MainWindow::TakeConfigurationFromWindow() {
    edit::WindowToRecord(fields_, record_);
    // The presenter can select a page to bring a field that failed validation into view.
    ValidationPresenter presenter(this, fields_, [this](edit::Page page) { SelectPage(page); });
    return edit::ValidateAll(record_, presenter);
}

void MainWindow::SaveCommand() {
    if (!TakeConfigurationFromWindow()) return;
    if (settings_.listMode) saveDialog_.OfferInitialFolder(ShownPath(settings_.saveFolder));
    saveDialog_.OfferPlaces(ShownPath(settings_.saveFolder));
    const std::optional<QString> name =
        saveDialog_.Choose(toolkit::PathText(edit::ProposedFileName(settings_, record_)));
    if (!name) return;
    // This is the text of the name, used in messages, while LocalPath gives the path that is
    // written.
    const std::string shown = name->toStdString();
    const platform::WriteResult written =
        // The text holds the keys: a file of another user is refused rather than kept theirs.
        platform::WriteOutputFile(LocalPath(*name), config::WriteText(record_), std::nullopt,
                                  platform::Owner::OursOnly);
    // The journal gets an entry for every attempt, successful or not, with the record's identifier
    // and any error.
    platform::AppendToJournal({platform::JournalTarget::File, LocalPath(*name),
                               edit::ListIdentifier(record_.At(config::Item::Identifier).Text[0]),
                               written.ok(), written.error});
    if (!written.ok()) {
        const edit::MessageTexts message =
            edit::WriteFailureMessage(shown, SaveFailureOf(written.status));
        ShowErrorWindow(this, message.first, message.second, true);
        return;
    }
    const edit::MessageTexts notice = edit::SavedNotice(shown);
    ShowNoticeWindow(this, notice.first, notice.second);
    // The title changes only after a successful write.
    setWindowTitle(FileTitle(*name));
}

void MainWindow::Attach(AttachedCommand command, std::function<void()> run) {
    attached_[static_cast<int>(command)] = std::move(run);
}

void MainWindow::RunAttached(AttachedCommand command) {
    // An empty slot does nothing.
    if (const auto& run = attached_[static_cast<int>(command)]) run();
}

void MainWindow::ToDeviceCommand() {
    if (TakeConfigurationFromWindow()) RunAttached(AttachedCommand::ToDevice);
}

void MainWindow::PrintCommand() {
    if (TakeConfigurationFromWindow()) RunAttached(AttachedCommand::Print);
}

// Nothing is asked and nothing is saved on the way out.
void MainWindow::ExitCommand() { close(); }

void MainWindow::ResetCommand() {
    const edit::MessageTexts question = edit::ResetQuestion();
    const int answer = ShowQuestionWindow(this, question.first, question.second);
    // Any answer other than continue leaves the record and the fields as they were.
    if (answer != kContinue) return;
    edit::ResetConfiguration(record_);
    edit::RecordToWindow(record_, fields_);
}

void MainWindow::SetRandomSource(RandomSource source) { randomSource_ = std::move(source); }

// A key that cannot be drawn whole is not drawn at all: the rows keep their digits.
void MainWindow::GenerateChannelKey() {
    // The bytes start zeroed.
    std::array<unsigned char, edit::kChannelKeyBytes> bytes{};
    if (randomSource_(bytes) != 0) {
        const edit::MessageTexts message = edit::NoRandomMessage();
        ShowErrorWindow(this, message.first, message.second, true);
        return;
    }
    const auto rows = edit::ChannelKeyRows(bytes);
    // The random bytes are wiped once they have been turned into rows, so they do not stay in the
    // array.
    bytes.fill(0);
    // Row instances are numbered from 1, so instance k takes rows[k - 1].
    for (int k = 1; k <= edit::kKeyRows; ++k) {
        fields_.SetText({edit::FieldKind::KeyRow, k}, rows[static_cast<std::size_t>(k - 1)]);
    }
}

}  // namespace tkx::ui
