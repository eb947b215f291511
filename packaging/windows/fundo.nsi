; The Windows setup of Fundo. Made by `scripts/windows-deploy.sh --setup`
; (`make windows-setup`), which stages the files and passes:
;   FUNDO_VERSION  the program's version (6.12.9)
;   FUNDO_STAGE    the staging folder: root/ and the two generated lists
;   FUNDO_SIZE_KB  the installed size, for the "Programs" list
;   FUNDO_OUTFILE  the setup program to write
;
; Installs for all users into Program Files when the user may, otherwise for
; the user alone (under the user's own programs folder), without asking for
; administrator rights it does not need. /S installs silently, /AllUsers or
; /CurrentUser choose the mode on the command line, /D=FOLDER the folder.
; The uninstaller takes the same /S and removes exactly the files the setup
; installed, then the folders it made, then the program folder.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!ifndef FUNDO_VERSION | FUNDO_STAGE | FUNDO_OUTFILE
  !error "run scripts/windows-deploy.sh --setup"
!endif
!ifndef FUNDO_SIZE_KB
  !define FUNDO_SIZE_KB 0
!endif

!define PRODUCT "Fundo"
!define PROGRAM_KEY "Software\Fundo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Fundo"
; The data files' type: ".FDO" opens with the program, the file's path as
; its one argument (quoted, so a path with blanks stays one name).
!define FILE_CLASS "Fundo.TepSoLieu"

Name "${PRODUCT} ${FUNDO_VERSION}"
OutFile "${FUNDO_OUTFILE}"
BrandingText "${PRODUCT} ${FUNDO_VERSION}"
VIProductVersion "${FUNDO_VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${FUNDO_VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${FUNDO_VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Chương trình cài đặt Fundo - tính toán móng đơn"
VIAddVersionKey /LANG=0 "LegalCopyright" "GPL-3.0-or-later"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${PROGRAM_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\fundo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Chạy chương trình Fundo"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${FUNDO_STAGE}/root/LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Vietnamese"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Fundo" SecProgram
  SectionIn RO
  ; An earlier setup in this folder is removed by its own uninstaller first,
  ; so no file of the old version stays behind unlisted.
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    InitPluginsDir
    CopyFiles /SILENT "$INSTDIR\uninstall.exe" "$PLUGINSDIR\old-uninstall.exe"
    ExecWait '"$PLUGINSDIR\old-uninstall.exe" /S /$MultiUser.InstallMode _?=$INSTDIR'
    Delete "$PLUGINSDIR\old-uninstall.exe"
  ${EndIf}

  SetOutPath "$INSTDIR"
  !include "${FUNDO_STAGE}/install-files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\fundo.exe" "" "$INSTDIR\fundo.exe" 0 \
    SW_SHOWNORMAL "" "Tính toán và thiết kế móng đơn bê tông cốt thép"

  WriteRegStr SHCTX "${PROGRAM_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "Software\Classes\.FDO" "" "${FILE_CLASS}"
  WriteRegStr SHCTX "Software\Classes\${FILE_CLASS}" "" "Tệp số liệu Fundo"
  WriteRegStr SHCTX "Software\Classes\${FILE_CLASS}\DefaultIcon" "" "$INSTDIR\fundo.exe,0"
  WriteRegStr SHCTX "Software\Classes\${FILE_CLASS}\shell\open\command" "" '"$INSTDIR\fundo.exe" "%1"'

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} - tính toán móng đơn"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${FUNDO_VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\fundo.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${FUNDO_SIZE_KB}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1

  ; SHCNE_ASSOCCHANGED: the shell shows the new file type without a restart.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  !include "${FUNDO_STAGE}/uninstall-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  ; The file type is dropped only while it is still ours: another program
  ; may have taken ".FDO" since.
  ReadRegStr $0 SHCTX "Software\Classes\.FDO" ""
  ${If} $0 == "${FILE_CLASS}"
    DeleteRegKey SHCTX "Software\Classes\.FDO"
  ${EndIf}
  DeleteRegKey SHCTX "Software\Classes\${FILE_CLASS}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "${PROGRAM_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
