/*
 * Describes the whole main window as data: three pages in tab order, each a list of group boxes
 * whose labels and fields have pixel positions relative to their box, plus two rows of buttons at
 * the bottom. BuildPages assembles the pages once and Pages keeps them. AllLabelCaptions walks
 * that kept list to collect every caption with its width, and groups labels that share a colon
 * number into page-wide alignment groups. FieldAccessibleName and FieldObjectName derive a field's
 * screen-reader name and object name from this data and from the field's kind and instance.
 */
#include "ui/MainWindowLayout.h"

#include <array>
#include <cstdlib>
#include <map>

#include "edit/FieldTable.h"

namespace tkx::ui {
namespace {

using edit::FieldKind;
using edit::Page;

// Rows of the server group are 40 pixels apart.
constexpr int kServerRowStep = 40;

// Every "порт :" label is listed before the server captions, and list order is creation order.
// Rows are kServerRowStep apart, so k = 0, 1, 2 gives y 27, 67 and 107.
std::vector<LabelPlace> ServerLabels() {
    std::vector<LabelPlace> labels;
    for (int k = 0; k < 3; ++k) labels.push_back({"порт :", 352, 27 + kServerRowStep * k, 65});
    static constexpr std::array<const char*, 3> kCaptions{"Сервер №1:", "Сервер №2:", "Сервер №3:"};
    for (int k = 0; k < 3; ++k) labels.push_back({kCaptions[k], 8, 27 + kServerRowStep * k, 121});
    return labels;
}

// Each server gives its address field and then its port field, so Tab moves from address to port
// to the next address. A field's y is 4 pixels above its label's (23 against 27), which is within
// half the 30-pixel height. So an address field takes the "Сервер №k:" caption on its left as its
// name. Port fields carry their own names because all three would otherwise be named by the same
// "порт :" label.
std::vector<FieldPlace> ServerFields() {
    std::vector<FieldPlace> fields;
    for (int k = 1; k <= 3; ++k) {
        const int y = 23 + kServerRowStep * (k - 1);
        fields.push_back({{FieldKind::ServerAddress, k}, {136, y, 209, 30}, 26});
        static constexpr std::array<const char*, 3> kPorts{"порт сервера №1", "порт сервера №2",
                                                           "порт сервера №3"};
        fields.push_back({{FieldKind::ServerPort, k}, {424, y, 81, 30}, 26, kPorts[k - 1]});
    }
    return fields;
}

// k (1 or 2) chooses the SIM-card number in every caption and field name, and x places the box.
// The box starts at y 32, just under the activity check box, which ends at y 30. The fields carry
// their own names because the label captions are the same in both boxes.
GroupLayout SimGroup(int k, int x) {
    return {k == 1 ? "Параметры GPRS SIM-карты №1:" : "Параметры GPRS SIM-карты №2:",
            {x, 32, 377, 125},
            {{"APN-сервер", 8, 27, 97}, {"Логин ", 8, 59, 97}, {"Пароль ", 8, 91, 97}},
            {{{FieldKind::Apn, k},
              {112, 23, 257, 30},
              24,
              k == 1 ? "APN-сервер SIM-карты №1" : "APN-сервер SIM-карты №2"},
             {{FieldKind::Login, k},
              {112, 55, 257, 30},
              24,
              k == 1 ? "Логин SIM-карты №1" : "Логин SIM-карты №2"},
             {{FieldKind::Password, k},
              {112, 87, 257, 30},
              24,
              k == 1 ? "Пароль SIM-карты №1" : "Пароль SIM-карты №2"}},
            std::nullopt};
}

// Colon groups are numbered per page. On the general page, group 1 spans the security, phone and
// balance boxes. On the protocol page, group 1 holds the two identification labels and group 2 the
// answer-wait and no-answer labels. A field whose nearest left label would misname it carries a
// name. For example, the second period field at x 632 would otherwise take "сек.,  тип 2:" at x
// 517.
std::vector<PageLayout> BuildPages() {
    PageLayout general{
        Page::General,
        "Общие",
        std::nullopt,
        {{"Параметры безопасности",
          {8, 0, 753, 121},
          {{"Пароль доступа по SMS (5 символов):", 8, 27, 305, 1},
           {"Ключ шифрования конфигурации      :", 8, 59, 305, 1},
           {"\"Старый\" ключ (для смены ключа)     :", 8, 91, 305, 1}},
          {{{FieldKind::SmsPassword}, {320, 23, 425, 26}, 24},
           {{FieldKind::ConfigurationKey}, {320, 55, 425, 26}, 24},
           {{FieldKind::OldKey}, {320, 87, 425, 26}, 24}},
          std::nullopt},
         {"Номера используемых SIM-карт (для справки, прибором в работе не используются)",
          {8, 128, 753, 90},
          {{"Номер телефона SIM-карты №1            :", 8, 27, 305, 1},
           {"Номер телефона SIM-карты №2            :", 8, 59, 305, 1}},
          {{{FieldKind::Phone, 1}, {320, 23, 425, 26}, 24},
           {{FieldKind::Phone, 2}, {320, 55, 425, 26}, 24}},
          std::nullopt},
         {"Параметры системы контроля платежного баланса",
          {8, 225, 753, 90},
          {{"Код запроса баланса SIM-карты №1   :", 8, 27, 305, 1},
           {"период опроса :", 496, 27, 129},
           {"час.", 696, 27, 49},
           {"час.", 696, 59, 49},
           {"период опроса :", 496, 59, 129},
           {"Код запроса баланса SIM-карты №2   :", 8, 59, 305, 1}},
          {{{FieldKind::BalanceCode, 1}, {320, 23, 153, 26}, 26},
           {{FieldKind::BalancePeriod, 1}, {632, 23, 57, 26}, 26, "период опроса SIM-карты №1"},
           {{FieldKind::BalanceCode, 2}, {320, 55, 153, 26}, 26},
           {{FieldKind::BalancePeriod, 2}, {632, 55, 57, 26}, 26, "период опроса SIM-карты №2"}},
          std::nullopt}}};

    // Key rows 2 to 4 stand 23 or more pixels below the only label row near them (74 against 51),
    // past half their 30-pixel height. No label names them, so each carries its own name.
    PageLayout protocol{
        Page::Protocol,
        "Протокол связи",
        std::nullopt,
        {{"Параметры идентификации:",
          {8, 8, 753, 174},
          {{"Идентификатор устройства  :", 12, 19, 285, 1},
           {"Ключ шифрования                   :", 12, 51, 285, 1}},
          {{{FieldKind::Identifier}, {296, 18, 193, 26}, 26},
           {{FieldKind::KeyRow, 1}, {296, 47, 313, 26}, 26, "Ключ шифрования, строка 1"},
           {{FieldKind::KeyRow, 2}, {296, 74, 313, 30}, 26, "Ключ шифрования, строка 2"},
           {{FieldKind::KeyRow, 3}, {296, 105, 313, 30}, 26, "Ключ шифрования, строка 3"},
           {{FieldKind::KeyRow, 4}, {296, 136, 313, 30}, 26, "Ключ шифрования, строка 4"}},
          ButtonPlace{"generateButton", "Генерация", {616, 48, 129, 116}}},
         {"Параметры сеансов связи:",
          {8, 192, 753, 115},
          {{"Период сообщений \"дежурный режим\": тип 1:", 8, 19, 441},
           {"сек.,  тип 2:", 517, 19, 109},
           {"сек.", 696, 19, 49},
           {"Ожидание ответа на переданное сообщение                                     :", 8, 51,
            617, 2},
           {"сек.", 696, 51, 49},
           {"Максимальное число неответов на сообщение                                :", 8, 83,
            617, 2}},
          {{{FieldKind::Period, 1}, {456, 15, 57, 30}, 26},
           {{FieldKind::Period, 2},
            {632, 15, 57, 30},
            26,
            "Период сообщений \"дежурный режим\": тип 2"},
           {{FieldKind::AnswerWait}, {632, 47, 57, 30}, 26},
           {{FieldKind::NoAnswerCount}, {632, 79, 57, 30}, 26}},
          std::nullopt}}};

    // The activity check box is created before the three groups, so it comes first on this page.
    PageLayout gprs{Page::Gprs,
                    "GPRS",
                    ButtonPlace{"gprsActivityBox", "Активность GPRS", {8, 8, 753, 22}},
                    {SimGroup(1, 0),
                     SimGroup(2, 384),
                     {"Серверы приема сообщений:",
                      {0, 165, 761, 145},
                      ServerLabels(),
                      ServerFields(),
                      std::nullopt}}};
    return {general, protocol, gprs};
}

}  // namespace

// Built on the first call. A function-local static is initialised once even with concurrent
// callers, and the reference stays valid until the program ends.
const std::vector<PageLayout>& Pages() {
    static const std::vector<PageLayout> pages = BuildPages();
    return pages;
}

const LabelCaptions& AllLabelCaptions() {
    static const LabelCaptions all = [] {
        LabelCaptions labels;
        for (const PageLayout& page : Pages()) {
            // Colons are compared across the group boxes of a page: x is taken in the page.
            std::map<int, toolkit::ColonGroup> aligned;
            for (const GroupLayout& group : page.groups) {
                for (const LabelPlace& label : group.labels) {
                    const QString caption = QString::fromUtf8(label.caption);
                    labels.captions.emplace_back(caption, label.width);
                    if (label.colonGroup != 0) {
                        // For example, a general-page label at x 8 in a box at x 8 is placed at
                        // 16.
                        aligned[label.colonGroup].push_back({caption, group.place.x() + label.x});
                    }
                }
            }
            for (auto& [number, places] : aligned) labels.colonGroups.push_back(std::move(places));
        }
        return labels;
    }();
    return all;
}

// All the buttons sit on one row at y 368, below the page control, which ends at 361. The last
// button ends at 785, the same as the page control's right edge.
const std::vector<ButtonPlace>& CommandButtons() {
    static const std::vector<ButtonPlace> buttons{
        {"openButton", "Открыть", {8, kCommandRowY, 90, kCommandRowHeight}},
        {"saveButton", "Сохранить", {104, kCommandRowY, 105, kCommandRowHeight}},
        {"toDeviceButton", "В устройство", {216, kCommandRowY, 129, kCommandRowHeight}},
        {"printButton", "Печать", {352, kCommandRowY, 73, kCommandRowHeight}},
        {"resetButton", "\"По-умолчанию\"", {432, kCommandRowY, 153, kCommandRowHeight}},
        {"settingsButton", "Настройки", {592, kCommandRowY, 121, kCommandRowHeight}},
        {"exitButton", "Выход", {720, kCommandRowY, 65, kCommandRowHeight}},
    };
    return buttons;
}

const std::vector<ButtonPlace>& FileListButtons() {
    static const std::vector<ButtonPlace> buttons{
        {"cancelListButton", "Отменить", {8, kCommandRowY, 97, kCommandRowHeight}},
        {"openFileButton", "Открыть файл", {112, kCommandRowY, 145, kCommandRowHeight}},
        {"chooseManuallyButton",
         "Выбрать файл \"вручную\"",
         {544, kCommandRowY, 241, kCommandRowHeight}},
    };
    return buttons;
}

// simplified() collapses runs of blanks and trims both ends. Then at most one closing colon is
// cut, and the blank left before it is trimmed. So "Ключ шифрования конфигурации      :" becomes
// "Ключ шифрования конфигурации".
QString CaptionName(const QString& caption) {
    QString name = caption.simplified();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name.trimmed();
}

// Labels and the field are both in the group's coordinates. A label counts when its y is within
// half the field's height of the field's y and it starts strictly left of the field. Among those,
// the one with the largest x wins; with none, the name is an empty string.
QString FieldAccessibleName(const GroupLayout& group, const FieldPlace& field) {
    if (field.name != nullptr) return QString::fromUtf8(field.name);
    const LabelPlace* nearest = nullptr;
    for (const LabelPlace& label : group.labels) {
        const bool sameRow = std::abs(label.y - field.place.y()) <= field.place.height() / 2;
        const bool toTheLeft = label.x < field.place.x();
        if (sameRow && toTheLeft && (nearest == nullptr || label.x > nearest->x)) nearest = &label;
    }
    return nearest != nullptr ? CaptionName(QString::fromUtf8(nearest->caption)) : QString();
}

// kRoles is indexed by the kind's enum value, so its entries must keep FieldKind's order and its
// size must be kFieldKindCount. Kinds with a single instance get no number: SmsPassword gives
// "smsPasswordField", while {Phone, 2} gives "phoneField2".
QString FieldObjectName(edit::FieldRef field) {
    static constexpr std::array<const char*, edit::kFieldKindCount> kRoles{
        "smsPasswordField",   "configurationKeyField",
        "oldKeyField",        "phoneField",
        "balanceCodeField",   "balancePeriodField",
        "identifierField",    "keyRowField",
        "periodField",        "answerWaitField",
        "noAnswerCountField", "gprsActivityBox",
        "apnField",           "loginField",
        "passwordField",      "serverAddressField",
        "serverPortField",
    };
    QString name = QString::fromLatin1(kRoles[static_cast<std::size_t>(field.kind)]);
    if (edit::SpecOf(field.kind).count > 1) name += QString::number(field.instance);
    return name;
}

}  // namespace tkx::ui
