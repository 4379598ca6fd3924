/*
 * Checks a configuration record in three groups: the protocol's message times, then the servers,
 * then the balance settings with the configuration key. Each check is a row in a constant table of
 * ValidationCheck entries. A Pass walks the groups in order and runs each check for every instance
 * of its group. It stops at the first check that sets ok_ to false. Without a view, a bad value is
 * overwritten in the record; with a view, the user is asked and may take the offered value, or the
 * pass fails and the group's page and field receive the focus. The public predicates reuse the
 * same bounds and address reading.
 */
#include "edit/Validation.h"

#include <array>
#include <span>

#include "edit/FormatField.h"

namespace tkx::edit {
namespace {

using config::Item;
using config::T_GK_OKM_Command;
using config::TCommand;

constexpr int kPortMin = 1;
constexpr int kPortMax = 65535;
constexpr int kAddressElementMax = 255;
// An address is four three-character elements with one separator character between them, so 4 * 3
// + 3 = 15 characters; shorter text is not read at all.
constexpr std::size_t kAddressLength = 15;
// Written by Correct over an unusable address. Its elements sum to 0, so ServerPortInvalid then
// treats the server as unused.
constexpr std::string_view kUnusedAddress = "000,000,000,000";

// Range compares one number of the slot with its row's bounds; the other kinds call the public
// predicates or read the view.
enum class CheckKind { Range, ServerAddress, ServerPort, BalanceCommand, ConfigurationKey };

// What the default button offers: nothing, the value's default or its range maximum.
enum class Offer { None, Default, Maximum };

// Limits taken from a row of the parameter table, or the fixed port range together with the row's
// second default.
struct Bounds {
    int min;
    int def;
    int max;
};

// Both limits are inclusive: with min 1 and max 65535, the values 0 and 65536 are out and 1 and
// 65535 are in.
bool OutOfBounds(int v, const Bounds& b) { return v < b.min || v > b.max; }

std::string N(int v) { return std::to_string(v); }

std::string DutyPeriodAdvice(const Bounds& b) {
    return "Период отправки сообщений может быть задан\r\nв диапазоне " + N(b.min) + ".." +
           N(b.max) + " секунд\r\n(значение \"по-умолчанию\" - " + N(b.def) + " секунд)";
}

std::string AnswerWaitAdvice(const Bounds& b) {
    return "Время ожидания может быть задано в диапазоне\r\n" + N(b.min) + ".." + N(b.max) +
           " секунд (значение \"по-умолчанию\" - " + N(b.def) + " секунд)";
}

std::string NoAnswerCountAdvice(const Bounds& b) {
    return "Допустимое число неответов может быть задано\r\nв диапазоне " + N(b.min) + ".." +
           N(b.max) + " (значение \"по-умолчанию\" - " + N(b.def) + ")";
}

// The bounds are ignored; the advice always names 0..255, the limit ServerAddressInvalid applies.
std::string AddressAdvice(const Bounds&) {
    return "Элементы IP-адреса должны находится\r\nв диапазоне 0.." + N(kAddressElementMax);
}

std::string PortAdvice(const Bounds& b) {
    return "Номер порта должен принимать значение\r\nв диапазоне " + N(b.min) + ".." + N(b.max) +
           "\r\n(значение \"по-умолчанию\" - " + N(b.def) + ")";
}

// Period 0 means no polling, so the advice names the range from 1 and offers the maximum.
std::string BalancePeriodAdvice(const Bounds& b) {
    // The range shown starts one above the row's minimum, and the default named is the maximum,
    // which matches Offer::Maximum in kBalanceChecks.
    return "Период проверки баланса должен находится\r\nв диапазоне " + N(b.min + 1) + ".." +
           N(b.max) + " часов (0 - баланс не проверяется)\r\n(значение \"по-умолчанию\" - " +
           N(b.max) + " часов)";
}

std::string BalanceCommandAdvice(const Bounds&) {
    return "При установленном ненулевом периоде контроля\r\nбаланса должна быть задана команда,\r\n"
           "соответствующая GSM-оператору";
}

std::string FileKeyAdvice(const Bounds&) {
    return "Для защиты информации в приборе следует задать ключ шифрования";
}

// One table row: what to test, which number of the slot to test and correct, what the default
// button offers, the texts, and the field that takes the focus.
struct ValidationCheck {
    CheckKind kind;
    Item item;       // the slot checked, of the instance being checked
    int valueIndex;  // its number that is checked and corrected (1 or 2)
    Offer offer;
    std::string_view error;
    // A plain function pointer, so the tables stay constexpr; it builds the advice from the
    // check's bounds when the problem is raised.
    std::string (*recommendation)(const Bounds&);
    FieldKind focus;
    int focusInstance;  // 0: the instance being checked
};

// clang-format off
constexpr std::array kMessageTimeChecks{
    ValidationCheck{CheckKind::Range, Item::DutyPeriods, 1, Offer::Default,
        "Недопустимая величина периода отправки сообщений\r\nдежурного режима первого типа\r\n"
        "(без подтверждения пульта).",
        DutyPeriodAdvice, FieldKind::Period, 1},
    ValidationCheck{CheckKind::Range, Item::DutyPeriods, 2, Offer::Default,
        "Недопустимая величина периода отправки сообщений\r\nдежурного режим второго типа\r\n"
        "(с подтверждением от пульта).",
        DutyPeriodAdvice, FieldKind::Period, 2},
    ValidationCheck{CheckKind::Range, Item::AnswerWait, 1, Offer::Default,
        "Недопустимая величина времени ожидания ответа\r\nна переданное сообщение.",
        AnswerWaitAdvice, FieldKind::AnswerWait, 1},
    ValidationCheck{CheckKind::Range, Item::AnswerWait, 2, Offer::Default,
        "Недопустимая величина числа неответов\r\nна переданное сообщение, после которого\r\n"
        "происходит снижение темпа повторов сообщения.",
        NoAnswerCountAdvice, FieldKind::NoAnswerCount, 1},
};

// Runs for each server instance k. focusInstance 0 makes the focused field follow the instance
// being checked.
constexpr std::array kServerChecks{
    ValidationCheck{CheckKind::ServerAddress, Item::Server, 1, Offer::None,
        "Недопустимый IP-адрес сервера для приема сообщений.",
        AddressAdvice, FieldKind::ServerAddress, 0},
    ValidationCheck{CheckKind::ServerPort, Item::Server, 2, Offer::Default,
        "Недопустимый номер порта сервера\r\nдля приема сообщений.",
        PortAdvice, FieldKind::ServerPort, 0},
};

// Both rows test value 2 of the balance slot. The command row fails only while that number is
// above 0 and the command text is empty.
constexpr std::array kBalanceChecks{
    ValidationCheck{CheckKind::Range, Item::Balance, 2, Offer::Maximum,
        "Недопустимая величина периода проверки баланса",
        BalancePeriodAdvice, FieldKind::BalancePeriod, 0},
    ValidationCheck{CheckKind::BalanceCommand, Item::Balance, 2, Offer::None,
        "Не заданы команды для выполнения контроля баланса",
        BalanceCommandAdvice, FieldKind::BalanceCode, 0},
};

// Runs once, after all balance instances. Only an interactive pass can fail it, because it reads
// the view's field.
constexpr std::array kKeyChecks{
    ValidationCheck{CheckKind::ConfigurationKey, Item::FileKey, 1, Offer::None,
        "Не задан ключ шифрования файла конфигурации",
        FileKeyAdvice, FieldKind::ConfigurationKey, 1},
};
// clang-format on

struct ValidationGroup {
    // The page shown when a check of this group fails interactively.
    Page page;
    bool needsGprs;  // checked only while GPRS operation is permitted
    int instances;   // eachInstance runs for k = 1..instances
    // eachInstance runs for every k, and afterInstances runs once afterwards with k = 1.
    std::span<const ValidationCheck> eachInstance;
    std::span<const ValidationCheck> afterInstances;
};

// ValidateMessageTimes, ValidateServers, ValidateBalanceAndKey.
const std::array kGroups{
    ValidationGroup{Page::Protocol, false, 1, kMessageTimeChecks, {}},
    ValidationGroup{Page::Gprs, true, config::SlotCount(Item::Server), kServerChecks, {}},
    ValidationGroup{Page::General, false, config::SlotCount(Item::Balance), kBalanceChecks,
                    kKeyChecks},
};

// Ports use the fixed 1..65535 range but keep the row's second default. Every other check takes
// the min, default and max of value 1 or value 2 of its item's row.
Bounds BoundsOf(const ValidationCheck& check) {
    const config::TParamImage& row = config::Row(check.item);
    if (check.kind == CheckKind::ServerPort) return {kPortMin, row.Def2, kPortMax};
    if (check.valueIndex == 1) return {row.Min1, row.Def1, row.Max1};
    return {row.Min2, row.Def2, row.Max2};
}

// The four elements of an address at least 15 characters long, read as decimals.
std::optional<std::array<int, 4>> AddressElements(const std::string& address) {
    // An address shorter than 15 characters gives no elements, and the predicates then report it
    // as valid.
    if (address.size() < kAddressLength) return std::nullopt;
    std::array<int, 4> elements{};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // The elements are the three characters at offsets 0, 4, 8 and 12, whatever separates
        // them; DecimalReading gives each one's number.
        elements[i] = DecimalReading(std::string_view(address).substr(i * 4, 3));
    }
    return elements;
}

// One run over the record. ok_ turns false at the first unresolved problem, and from then on every
// later check is skipped. failedField_ keeps the field that is to receive the focus.
class Pass {
public:
    Pass(T_GK_OKM_Command& record, ValidationView* view) : record_(record), view_(view) {}

    // Groups run in kGroups order. Once a group has failed, the loop breaks before the next group
    // starts.
    bool Run() {
        for (const ValidationGroup& group : kGroups) {
            if (!ok_) break;
            RunGroup(group);
        }
        return ok_;
    }

private:
    bool Interactive() const { return view_ != nullptr; }

    void RunGroup(const ValidationGroup& group) {
        // All server checks are skipped while the first number of the GprsActive slot is 0 or
        // less.
        if (group.needsGprs && record_.At(Item::GprsActive).Value[0] <= 0) return;
        for (int k = 1; k <= group.instances; ++k) {
            for (const ValidationCheck& check : group.eachInstance) Run(check, k);
        }
        for (const ValidationCheck& check : group.afterInstances) Run(check, 1);
        // The focus is set only when an Ask in this group recorded a field. A silent pass never
        // sets the focus, because Correct records no field.
        if (!ok_ && Interactive() && failedField_) view_->FocusField(group.page, *failedField_);
    }

    bool IsBad(const ValidationCheck& check, int k) const {
        const TCommand& slot = record_.At(check.item, k);
        switch (check.kind) {
            case CheckKind::Range:
                return OutOfBounds(slot.GetValue(check.valueIndex), BoundsOf(check));
            case CheckKind::ServerAddress:
                return ServerAddressInvalid(record_, k);
            case CheckKind::ServerPort:
                return ServerPortInvalid(record_, k);
            case CheckKind::BalanceCommand:
                return BalanceCommandMissing(record_, k);
            case CheckKind::ConfigurationKey:
                // The key counts as missing only when the view's field is empty, so a silent pass
                // never flags it.
                return Interactive() && view_->ConfigurationKeyField().empty();
        }
        // Reached only for a value outside the enum, which then counts as fine.
        return false;
    }

    // Silent mode: the value takes its default; an unusable address or a period without a
    // command also ends the pass.
    void Correct(const ValidationCheck& check, int k) {
        TCommand& slot = record_.At(check.item, k);
        if (check.kind == CheckKind::ServerAddress) {
            // The address is replaced by the unused pattern and the pass still fails, so the
            // caller learns that the record was changed.
            slot.Text[0] = kUnusedAddress;
            ok_ = false;
            return;
        }
        // Silent correction always stores def, even for the balance period, whose button offers
        // the maximum. For BalanceCommand this stores the period's default and then ends the pass.
        slot.SetValue(check.valueIndex, BoundsOf(check).def);
        if (check.kind == CheckKind::BalanceCommand) ok_ = false;
    }

    // The value behind the default button: the default, the range maximum, or nothing for checks
    // without an offer.
    std::optional<int> OfferedValue(const ValidationCheck& check) const {
        switch (check.offer) {
            case Offer::Default:
                return BoundsOf(check).def;
            case Offer::Maximum:
                return BoundsOf(check).max;
            case Offer::None:
                break;
        }
        return std::nullopt;
    }

    void Ask(const ValidationCheck& check, int k) {
        // focusInstance 0 points at instance k. Any other number names a fixed field, so the two
        // duty-period checks focus Period fields 1 and 2.
        const FieldRef field{check.focus, check.focusInstance == 0 ? k : check.focusInstance};
        const Problem problem{std::string(check.error), check.recommendation(BoundsOf(check)),
                              OfferedValue(check), field};
        const bool taken = view_->Ask(problem);
        // Only a taken offer repairs the record: the value goes into the checked number of slot k
        // and the field shows it. A check without an offer always fails once it has been asked.
        if (taken && problem.offeredDefault) {
            record_.At(check.item, k).SetValue(check.valueIndex, *problem.offeredDefault);
            view_->ShowValue(field, std::to_string(*problem.offeredDefault));
            return;
        }
        // failedField_ is read by RunGroup once the group's loops have ended.
        ok_ = false;
        failedField_ = field;
    }

    void Run(const ValidationCheck& check, int k) {
        // After a failure, every remaining check, including the later instances, returns at once.
        if (!ok_ || !IsBad(check, k)) return;
        if (Interactive()) {
            Ask(check, k);
        } else {
            Correct(check, k);
        }
    }

    T_GK_OKM_Command& record_;
    ValidationView* view_;
    bool ok_ = true;
    std::optional<FieldRef> failedField_;
};

}  // namespace

// An address too short to read is not judged here and counts as valid. Otherwise any element above
// 255 makes it invalid.
bool ServerAddressInvalid(const T_GK_OKM_Command& record, int k) {
    const auto elements = AddressElements(record.At(Item::Server, k).Text[0]);
    if (!elements) return false;
    for (int element : *elements) {
        if (element > kAddressElementMax) return true;
    }
    return false;
}

// The port matters only for a server in use. With all four elements 0 the sum is 0 and any port
// passes; otherwise Value[1] must lie in 1..65535.
bool ServerPortInvalid(const T_GK_OKM_Command& record, int k) {
    const TCommand& server = record.At(Item::Server, k);
    const auto elements = AddressElements(server.Text[0]);
    if (!elements) return false;
    long long sum = 0;
    for (int element : *elements) sum += element;
    return sum > 0 && (server.Value[1] < kPortMin || server.Value[1] > kPortMax);
}

// Uses the bounds of the first balance table row, so this predicate and the pass apply the same
// period rule.
bool BalancePeriodInvalid(const T_GK_OKM_Command& record, int k) {
    const ValidationCheck& periodCheck = kBalanceChecks[0];
    return OutOfBounds(record.At(Item::Balance, k).GetValue(periodCheck.valueIndex),
                       BoundsOf(periodCheck));
}

// A command is missing only while Value[1] is above 0 and the command text is empty; with Value[1]
// at 0 no command is needed.
bool BalanceCommandMissing(const T_GK_OKM_Command& record, int k) {
    const TCommand& balance = record.At(Item::Balance, k);
    return balance.Value[1] > 0 && balance.Text[0].empty();
}

// No view: bad values are overwritten in place, and false means an address or a balance command
// had to be given up.
bool ValidateAll(T_GK_OKM_Command& record) { return Pass(record, nullptr).Run(); }

// With a view: false means the user declined a fix, and the command that asked should not go on.
bool ValidateAll(T_GK_OKM_Command& record, ValidationView& view) {
    return Pass(record, &view).Run();
}

}  // namespace tkx::edit
