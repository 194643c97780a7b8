; Brisa's installer, made on the build machine with makensis (NSIS), 64-bit:
;   makensis -DVERSION=<x.y.z> -DSTAGE=<program folder> -DGENERATED=<folder of program_files*.nsh>
;            -DOUTFILE=<installer> brisa.nsi
; installer/CMakeLists.txt runs it (target brisa_installer). "BrisaSetup.exe /S" installs without
; a question; the uninstaller ("Uninstall.exe /S") removes what was installed and leaves every
; user's profile folder (settings, saved locations, downloaded pictures) alone.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define PRODUCT "Brisa"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brisa"
; Brisa's main window class: an update must not replace the program while it runs.
!define MAIN_WINDOW_CLASS "TWxForm"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PRODUCT}: see License.rtf"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${STAGE}/License.rtf"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The program's own four languages.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "French"

LangString BrisaRunning ${LANG_ENGLISH} "Brisa is still running. Close it, then choose Retry."
LangString BrisaRunning ${LANG_GERMAN} "Brisa läuft noch. Beenden Sie Brisa und wählen Sie dann Wiederholen."
LangString BrisaRunning ${LANG_SPANISH} "Brisa sigue en ejecución. Ciérrelo y elija Reintentar."
LangString BrisaRunning ${LANG_FRENCH} "Brisa est encore en cours d'exécution. Fermez-le, puis choisissez Réessayer."
LangString RegisterFailed ${LANG_ENGLISH} "The weather panel library Panecast.ocx could not be registered."
LangString RegisterFailed ${LANG_GERMAN} "Die Wetterbereich-Bibliothek Panecast.ocx konnte nicht registriert werden."
LangString RegisterFailed ${LANG_SPANISH} "No se pudo registrar la biblioteca del panel del tiempo Panecast.ocx."
LangString RegisterFailed ${LANG_FRENCH} "La bibliothèque du panneau météo Panecast.ocx n'a pas pu être enregistrée."

; Asks a running Brisa to end and waits until its window is gone: a close command queued for its
; window ends it without the question whether to minimise instead (as the gadget does), and an
; update is started by Brisa, which closes by itself right after. Silent, it gives up after about
; 30 s and ends the installer (exit code 2); otherwise it asks the user to close Brisa.
!macro WAIT_FOR_BRISA un
Function ${un}WaitForBrisa
  StrCpy $R0 0
  ${Do}
    FindWindow $R1 "${MAIN_WINDOW_CLASS}"
    ${If} $R1 == 0
      Return
    ${EndIf}
    ; WM_SYSCOMMAND SC_CLOSE, again every 5 s.
    IntOp $R2 $R0 % 20
    ${If} $R2 == 0
      System::Call "user32::PostMessageW(p $R1, i 0x0112, p 0xF060, p 0)"
    ${EndIf}
    IntOp $R0 $R0 + 1
    ${If} $R0 > 120
      ${If} ${Silent}
        SetErrorLevel 2
        Quit
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(BrisaRunning)" /SD IDCANCEL IDRETRY +3
      SetErrorLevel 1
      Quit
      StrCpy $R0 0
    ${EndIf}
    Sleep 250
  ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_FOR_BRISA ""
!insertmacro WAIT_FOR_BRISA "un."

Function .onInit
  ${IfNot} ${RunningX64}
    Quit
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
  Call WaitForBrisa
FunctionEnd

Section "Brisa"
  ; The files of the program folder (installer/CMakeLists.txt lists them).
  !include "${GENERATED}/program_files.nsh"
  SetOutPath "$INSTDIR"
  ClearErrors
  RegDLL "$INSTDIR\Panecast.ocx"
  ${If} ${Errors}
    DetailPrint "$(RegisterFailed)"
    MessageBox MB_OK|MB_ICONSTOP "$(RegisterFailed)" /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Brisa.exe" "" "$INSTDIR\Brisa.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Brisa.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
  Call un.WaitForBrisa
FunctionEnd

; Only what the installer put there: the profile folders below each user's AppData stay.
Section "Uninstall"
  UnRegDLL "$INSTDIR\Panecast.ocx"
  !include "${GENERATED}/program_files_remove.nsh"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
