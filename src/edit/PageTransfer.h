// The transfers between the record and the fields of the window's three pages. They work on field
// texts through WindowFields, so that the window's widgets and tkx40ctl's plain texts share them.
#pragma once

#include <array>
#include <string>

#include "config/Command.h"
#include "edit/FieldTable.h"

namespace tkx::edit {

// The fields as the transfers see them. Texts are Windows-1251 bytes. Setting a text runs the
// field's normalising rule, as the window's fields do after every change.
class WindowFields {
public:
    virtual ~WindowFields() = default;
    virtual std::string Text(FieldRef field) const = 0;
    virtual void SetText(FieldRef field, const std::string& text) = 0;
    // The "Активность GPRS" box; checking it by program also enables or disables the page.
    virtual bool GprsActive() const = 0;
    virtual void SetGprsActive(bool checked) = 0;
};

// Field texts without a window, starting with the texts at creation.
class FieldTexts : public WindowFields {
public:
    FieldTexts();
    std::string Text(FieldRef field) const override;
    void SetText(FieldRef field, const std::string& text) override;
    bool GprsActive() const override { return gprsActive_; }
    void SetGprsActive(bool checked) override { gprsActive_ = checked; }

private:
    static constexpr int kMaxInstances = 4;
    std::array<std::array<std::string, kMaxInstances>, kFieldKindCount> texts_;
    bool gprsActive_ = true;
};

// The field's text after its normalising rule, if it has one.
std::string Normalised(FieldKind kind, std::string text);

void GeneralToWindow(const config::T_GK_OKM_Command& record, WindowFields& fields);
void GeneralToRecord(const WindowFields& fields, config::T_GK_OKM_Command& record);
void ProtocolToWindow(const config::T_GK_OKM_Command& record, WindowFields& fields);
void ProtocolToRecord(const WindowFields& fields, config::T_GK_OKM_Command& record);
void GprsToWindow(const config::T_GK_OKM_Command& record, WindowFields& fields);
void GprsToRecord(const WindowFields& fields, config::T_GK_OKM_Command& record);

// One page's transfer, for the page hooks.
void PageToWindow(Page page, const config::T_GK_OKM_Command& record, WindowFields& fields);
void PageToRecord(Page page, const WindowFields& fields, config::T_GK_OKM_Command& record);

// All three pages, protocol first, then GPRS, then general.
void RecordToWindow(const config::T_GK_OKM_Command& record, WindowFields& fields);
void WindowToRecord(const WindowFields& fields, config::T_GK_OKM_Command& record);

// What a file goes through when it is opened in the window and then saved, written or printed
// unchanged: the silent validation, then every field and back.
void ThroughWindow(config::T_GK_OKM_Command& record);

}  // namespace tkx::edit
