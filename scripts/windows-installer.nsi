; The lemmik installer for Windows: a per-user install without administrator rights into a folder
; the user can write, because the program keeps its list, settings and templates in its own
; folder and updates itself there.
; makensis -DPROGRAM_DIR=<staged program folder> -DVERSION=a.b.c.d -DOUTFILE=<exe>
; (scripts/windows-installer stages the folder: the program, its DLLs and plugins, data/.)
; A 64-bit installer for the 64-bit program (Wine without 32-bit support runs it too).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define NAME "lemmik"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\lemmik"
!define TYPE_KEY "Software\Classes\lemmik.fr3"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\lemmik"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1029 "ProductName" "lemmik"
VIAddVersionKey /LANG=1029 "FileDescription" "Instalace programu lemmik"
VIAddVersionKey /LANG=1029 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1029 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1029 "LegalCopyright" "lemmik"

!define MUI_FINISHPAGE_RUN "$INSTDIR\lemmik.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Czech"

Section "lemmik"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ; The program itself is always replaced ...
  SetOverwrite on
  File "${PROGRAM_DIR}\lemmik.exe"
  File "${PROGRAM_DIR}\*.dll"
  File /r "${PROGRAM_DIR}\platforms"
  File /r "${PROGRAM_DIR}\sqldrivers"
  File /r "${PROGRAM_DIR}\styles"
  File /r "${PROGRAM_DIR}\imageformats"
  File /r "${PROGRAM_DIR}\tls"
  File /r "${PROGRAM_DIR}\fonts"
  File /r "${PROGRAM_DIR}\lngs"
  ; ... while templates and import settings the user may have changed are kept.
  SetOverwrite off
  File /r "${PROGRAM_DIR}\reports"
  File /r "${PROGRAM_DIR}\settings\*"
  SetOverwrite on

  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\lemmik.lnk" "$INSTDIR\lemmik.exe"
  CreateShortCut "$DESKTOP\lemmik.lnk" "$INSTDIR\lemmik.exe"

  ; Templates (.fr3) open in the designer.
  WriteRegStr HKCU "Software\Classes\.fr3" "" "lemmik.fr3"
  WriteRegStr HKCU "${TYPE_KEY}" "" "Šablona štítků lemmik"
  WriteRegStr HKCU "${TYPE_KEY}\DefaultIcon" "" '"$INSTDIR\lemmik.exe",0'
  WriteRegStr HKCU "${TYPE_KEY}\shell\open\command" "" '"$INSTDIR\lemmik.exe" --design "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "lemmik"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\lemmik.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The uninstaller removes the program and asks before it removes the user's list, settings and
; templates. Unattended (/S) it keeps them unless /REMOVELIST is given.
Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\lemmik.exe"
  Delete "$INSTDIR\lemmika.exe"
  Delete "$INSTDIR\lemmik.bak"
  Delete "$INSTDIR\*.dll"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\sqldrivers"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\imageformats"
  RMDir /r "$INSTDIR\tls"
  RMDir /r "$INSTDIR\fonts"
  RMDir /r "$INSTDIR\lngs"
  Delete "$SMPROGRAMS\lemmik.lnk"
  Delete "$DESKTOP\lemmik.lnk"

  ReadRegStr $0 HKCU "Software\Classes\.fr3" ""
  ${If} $0 == "lemmik.fr3"
    DeleteRegKey HKCU "Software\Classes\.fr3"
  ${EndIf}
  DeleteRegKey HKCU "${TYPE_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/REMOVELIST" $2
  ${If} ${Errors}
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
      "Odstranit také seznam položek, nastavení a šablony ve složce$\r$\n$INSTDIR ?" \
      /SD IDNO IDYES remove_all
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Goto done
  ${EndIf}
  remove_all:
  RMDir /r "$INSTDIR"
  done:
SectionEnd
