; The Windows installer of the TKX40-GPRS configurator (makensis, from scripts/windows/installer.sh).
; Installs for the current user (no administrator rights needed) into
; %LOCALAPPDATA%\Programs\TKX40-GPRS: the programs with their DLLs, a Start-menu entry, the .cry
; file association opening tkx40cfg.exe, and an uninstaller that takes all of it away again.
; Defined by the caller: VERSION, STAGE (the folder of files to install), OUTFILE, ICON, and
; INSTALLED (a list of what STAGE holds, as Delete and RMDir lines).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "TKX40-GPRS"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnex.TKX40-GPRS"
!define SETTINGS_KEY "Software\Varnex\TKX40G"
!define FILE_TYPE "Varnex.TKX40.Configuration"
!define SHORTCUT "$SMPROGRAMS\Конфигуратор ${PRODUCT}.lnk"
; SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST): Explorer shows the new icon and verb at once.
!define NOTIFY_ASSOCIATIONS "System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'"

Name "Конфигуратор ${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "CompanyName" "Varnex"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка конфигуратора ${PRODUCT}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "2026 the TKX40 configurator developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tkx40cfg.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section "Install"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "${SHORTCUT}" "$INSTDIR\tkx40cfg.exe" "" "$INSTDIR\tkx40cfg.exe" 0

  ; The .cry files open in the configurator and show the icon of encrypted configurations.
  WriteRegStr HKCU "Software\Classes\.cry" "" "${FILE_TYPE}"
  WriteRegStr HKCU "Software\Classes\${FILE_TYPE}" "" "Зашифрованная конфигурация ${PRODUCT}"
  WriteRegStr HKCU "Software\Classes\${FILE_TYPE}\DefaultIcon" "" "$INSTDIR\tkx40cfg.exe,1"
  WriteRegStr HKCU "Software\Classes\${FILE_TYPE}\shell\open\command" "" \
    '"$INSTDIR\tkx40cfg.exe" "%1"'
  ${NOTIFY_ASSOCIATIONS}

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Конфигуратор ${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Varnex"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tkx40cfg.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Takes away what the installer put there and the program's settings. The configurations a
; technician saved, and the journal of device writes, are the technician's and stay.
Section "Uninstall"
  SetShellVarContext current
  Delete "${SHORTCUT}"
  ; The association goes only while it is still this program's.
  ReadRegStr $0 HKCU "Software\Classes\.cry" ""
  StrCmp $0 "${FILE_TYPE}" 0 +2
    DeleteRegKey HKCU "Software\Classes\.cry"
  DeleteRegKey HKCU "Software\Classes\${FILE_TYPE}"
  ${NOTIFY_ASSOCIATIONS}
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Varnex"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Exactly the files installed, then the folders when nothing else is in them: a folder chosen
  ; for the install that holds other files keeps them.
  !include "${INSTALLED}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
