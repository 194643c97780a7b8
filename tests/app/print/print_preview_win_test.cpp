/*
 * Tests for TPrintPreview, the form that lays a list of text lines out as pages, shows them at a
 * chosen zoom, and offers Print, Printer Setup, E-Mail and Open File. Each test builds a fresh
 * form with NewPreview and feeds it lines with SetLines. It then drives the form by calling its
 * handlers directly or with real mouse clicks and key presses. Meanwhile a TMsgRecorder collects
 * every message box the form raises, so the test can check its caption, text and icon. Tests that
 * must run without a printer first assert that none is installed, and the printing test installs a
 * test printer and counts the PostScript pages it writes. Tests that change the mailto: registry
 * setup do so through TMailSetupScope, which puts the setup back when it goes out of scope.
 */
#include "app/print/print_preview_win.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/component.h"
#include "base/files.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "tests/support/box_picture_win.h"
#include "tests/support/control_driver.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_printer.h"
#include "win/application.h"
#include "win/combo_box.h"
#include "win/edit.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/color.h"
#include "win/image.h"
#include "win/paint_to_bitmap.h"
#include "win/pump_wait.h"
#include "win/wide.h"
#include "win/printing/preview_control.h"
#include "win/printing/printer.h"
#include "win/printing/string_renderer.h"
#include "win/track_bar.h"

namespace {

// Lines are a five-line header (blank, title, two dates, blank) followed by a numbered sentence
// and a blank line for each paragraph. For example, AdvisoryLines(3) gives 5 + 3 * 2 = 11 lines,
// and tests raise the count to push the text onto more pages.
std::vector<std::string> AdvisoryLines(int Paragraphs) {
  std::vector<std::string> lines = {"", "Flood Warning", "Effective: 3/14/2024 6:12 AM", "Expires: 3/15/2024 6:00 PM",
                                    ""};
  for (int i = 1; i <= Paragraphs; ++i) {
    lines.push_back("Section " + std::to_string(i) +
                    ". The river is expected to rise to near 17.5 feet by early "
                    "Thursday afternoon, then fall below flood stage Friday morning.");
    lines.push_back("");
  }
  return lines;
}

// Each test gets its own form, held by a unique_ptr so it is destroyed when the test ends.
std::unique_ptr<TPrintPreview> NewPreview() { return base::MakeUnowned<TPrintPreview>(); }

// Undoes the percent-encoding of the mailto: body: each "%XY" becomes the single byte with hex
// value XY, and every other character is copied. For example, "%20" gives a space, and "%C3%A9"
// gives the two UTF-8 bytes of an accented e. A '%' with fewer than two characters after it is
// copied unchanged.
std::string PercentDecode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      // std::stoi in base 16 reads the two digits; a pair that is not hex throws, which fails the
      // test.
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

void SendWheel(TWinControl* Control, int Notches) {
  // Perform delivers the message synchronously. The wheel delta goes in the high word of wParam,
  // computed as Notches * WHEEL_DELTA and cast through short so that a negative count keeps its
  // sign in 16 bits (for example, -1 becomes -120). The key state and the mouse position are left
  // at zero.
  Control->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(Notches * WHEEL_DELTA))), 0);
}

TEST(PrintPreview, WithoutAPrinterTheStatusIsBareAndThePreviewStillRenders) {
  // Refresh rereads the installed printers, so the index reflects the test prefix as it is now.
  Printer().Refresh();
  ASSERT_LT(Printer().PrinterIndex(), 0) << "the test prefix is expected to have no printer";
  testsupport::TMsgRecorder boxes;
  auto form = NewPreview();
  EXPECT_EQ(form->lblPrinter->Caption(), "Printer: ");
  EXPECT_EQ(form->Fonts->Items().Count(), 0);
  EXPECT_EQ(form->Scale(), 54);
  EXPECT_EQ(form->ZoomBar->Position(), 12);
  // The busy picture was drawn on white; it shows on the status bar's button face.
  TGraphic* busy = form->PrintImage->Picture()->Graphic();
  ASSERT_NE(busy, nullptr);
  // Filling the bitmap with fuchsia before drawing shows what the graphic leaves at its corners. A
  // clear corner would let fuchsia through and a white one would stay white, so finding the button
  // face colour there means the corners are painted in that colour.
  TBitmap shot(busy->Width(), busy->Height());
  shot.Canvas()->Brush()->SetColor(clFuchsia);
  shot.Canvas()->FillRect(TRect{0, 0, busy->Width(), busy->Height()});
  shot.Canvas()->Draw(0, 0, busy);
  EXPECT_EQ(BitmapPixel(&shot, 0, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(BitmapPixel(&shot, busy->Width() - 1, busy->Height() - 1), ColorToRGB(clBtnFace));

  // Three short paragraphs fit on one page. Later, 120 paragraphs must spill onto more, and the
  // Total Pages caption must follow the page count each time.
  form->SetLines(AdvisoryLines(3));
  EXPECT_EQ(form->Body->PageCount(), 1);
  EXPECT_EQ(form->PageTotal->Caption(), "Total Pages: 1");
  EXPECT_EQ(form->Renderer()->FontName, "Tahoma");
  form->SetLines(AdvisoryLines(120));
  EXPECT_GT(form->Body->PageCount(), 1);
  EXPECT_EQ(form->PageTotal->Caption(), "Total Pages: " + std::to_string(form->Body->PageCount()));

  EXPECT_TRUE(boxes.Shown.empty()) << "opening the preview without a printer asks nothing";
}

// Handles what is queued for a while (the window's paints).
void PumpFor(int Ms) {
  // With a condition that never holds, the wait lasts the full Ms while queued messages keep being
  // handled.
  win::WaitPumpingUntil([] { return false; }, Ms, 10);
}

// The preview as it opens: its pages read as text at the opening zoom (periods included), and the
// round buttons sit on the panel's own background, as the screen shows them.
TEST(PrintPreview, AtTheOpeningZoomPeriodsShowAndTheRoundButtonsSitOnThePanel) {
  testsupport::TMsgRecorder boxes;
  auto form = NewPreview();
  form->Show();
  PumpFor(300);
  ASSERT_EQ(form->Scale(), 54);
  // A row of periods, and the same page without it: the periods leave their marks on the page.
  auto marked = [&](const std::vector<std::string>& Lines) {
    form->SetLines(Lines);
    const TRect page = form->Body->PageRect(0);
    std::unique_ptr<TBitmap> shot = PaintControlToBitmap(form->Body);
    int dark = 0;
    for (int y = page.Top + 2; y < page.Bottom - 2 && y < shot->Height(); ++y)
      for (int x = page.Left + 2; x < page.Right - 2 && x < shot->Width(); ++x)
        if (GetGValue(BitmapPixel(shot.get(), x, y)) < 200) ++dark;
    return dark;
  };
  EXPECT_EQ(marked({"", ""}), 0);
  EXPECT_GT(marked({"", "............................................................"}), 20)
      << "the periods vanish at the opening zoom";

  // The clear sides of a round button show the panel, as the panel shows without the button.
  HDC screen = GetDC(form->Controls->Handle());
  const int x = form->iBtnClose->Left() + 3, y = form->iBtnClose->Top() + 3;
  const COLORREF withButton = GetPixel(screen, x, y);
  form->iBtnClose->SetVisible(false);
  PumpFor(300);
  const COLORREF panel = GetPixel(screen, x, y);
  ReleaseDC(form->Controls->Handle(), screen);
  form->iBtnClose->SetVisible(true);
  EXPECT_EQ(withButton, panel) << std::hex << withButton << " on " << panel;
  // Two black readings would also match each other, so the pixel must not be black for the
  // comparison to mean anything.
  EXPECT_NE(withButton, RGB(0, 0, 0));
  form->Hide();
}

// Print and Printer clicked with the mouse without a printer: each says so once; nothing prints and
// no printer dialog opens.
TEST(PrintPreview, PrintAndPrinterWithoutAPrinterSaySo) {
  Printer().Refresh();
  ASSERT_LT(Printer().PrinterIndex(), 0) << "the test prefix is expected to have no printer";
  testsupport::TMsgRecorder boxes;
  auto form = NewPreview();
  form->SetLines(AdvisoryLines(3));
  form->Show();
  struct Case {
    TImageButton* Button;
    const char* Caption;
  };
  // Each button gets its own caption: Print reports "Printer Error", and Printer Setup reports
  // "Printer Setup".
  for (const Case& c : {Case{form->iBtnPrint, "Printer Error"}, Case{form->iBtnPrinterSetup, "Printer Setup"}}) {
    SCOPED_TRACE(c.Caption);
    // The list is cleared before each click so that exactly one box per button is counted.
    boxes.Shown.clear();
    MouseClick(c.Button, 5, 5);
    EXPECT_FALSE(form->Printing());
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Caption, c.Caption);
    EXPECT_EQ(boxes.Shown[0].Message, "No printer is installed.");
    EXPECT_NE(boxes.Shown[0].Detail.find("printer settings"), std::string::npos) << boxes.Shown[0].Detail;
    EXPECT_EQ(boxes.Shown[0].Icon, base::MsgIconWarning);
  }
  form->Hide();
}

TEST(PrintPreview, ZoomBarAndWheelMapToScale) {
  auto form = NewPreview();
  form->ZoomBar->SetPosition(0);
  // The bar maps position p to scale 30 + 2p: 0 gives 30, 12 gives 54 (the opening zoom), and 60
  // gives 150.
  EXPECT_EQ(form->Scale(), 30);
  form->ZoomBar->SetPosition(60);
  EXPECT_EQ(form->Scale(), 150);
  EXPECT_EQ(form->ZoomBar->SelEnd(), 60);

  form->ZoomBar->SetPosition(12);
  ASSERT_EQ(form->Scale(), 54);
  // One wheel notch down takes the scale from 54 to 52 and the bar from 12 to 11. The extra
  // notches below show that both stop at 30 and 0 at one end and at 150 and 60 at the other.
  SendWheel(form->Body, -1);
  EXPECT_EQ(form->Scale(), 52);
  EXPECT_EQ(form->ZoomBar->Position(), 11);
  for (int i = 0; i < 40; ++i) SendWheel(form->Body, -1);
  EXPECT_EQ(form->Scale(), 30);
  EXPECT_EQ(form->ZoomBar->Position(), 0);
  for (int i = 0; i < 80; ++i) SendWheel(form->Body, 1);
  EXPECT_EQ(form->Scale(), 150);
  EXPECT_EQ(form->ZoomBar->Position(), 60);

  // An odd scale set from outside stays as it is; the bar follows it.
  form->SetScale(121);
  EXPECT_EQ(form->Scale(), 121);
  // The bar shows (121 - 30) / 2 = 45.5, truncated to 45. The next wheel notch then steps from the
  // scale itself (121 to 119), not from the bar.
  EXPECT_EQ(form->ZoomBar->Position(), 45);
  SendWheel(form->Body, -1);
  EXPECT_EQ(form->Scale(), 119);
}

TEST(PrintPreview, FontSizeRendersAgain) {
  auto form = NewPreview();
  form->SetLines(AdvisoryLines(60));
  const int pages = form->Body->PageCount();
  // Typing a size into the edit re-renders the text at once. A larger font needs more pages than
  // the 60 paragraphs took before.
  form->eFontSize->SetText("20");
  EXPECT_EQ(form->Renderer()->FontSize, 20);
  EXPECT_GT(form->Body->PageCount(), pages);
  EXPECT_EQ(form->PageTotal->Caption(), "Total Pages: " + std::to_string(form->Body->PageCount()));
}

TEST(PrintPreview, MailCarriesTheWholeTextAndReportsAShellFailure) {
  testsupport::TMsgRecorder boxes;
  auto form = NewPreview();
  // The text holds '&', '?' and '%', which would split or corrupt a URL unless encoded, a UTF-8
  // accented letter, and a 400-word line.
  std::vector<std::string> lines = {"Flood & Flash Flood Warning?", "100% sure: \xC3\xA9vacuez", ""};
  std::string longLine;
  for (int i = 0; i < 400; ++i) longLine += "word" + std::to_string(i) + " ";
  lines.push_back(longLine);
  form->SetLines(lines);
  std::string opened;
  // The hook stands in for launching the mail program. This test treats a return of 42 as success
  // and, further down, 2 as failure.
  form->OpenMailUrl = [&](const std::string& Url) {
    opened = Url;
    return 42;
  };
  form->EmailClick(nullptr);
  EXPECT_TRUE(boxes.Shown.empty());
  const std::string prefix = "mailto:?subject=Weather%20Advisory&body=";
  ASSERT_EQ(opened.rfind(prefix, 0), 0u) << opened.substr(0, 80);
  EXPECT_EQ(opened.find_first_of("&?", prefix.size()), std::string::npos) << "nothing of the text splits the URL";
  std::string whole;
  // The body is every line followed by CRLF, including the last.
  for (const auto& line : lines) whole += line + "\r\n";
  EXPECT_EQ(PercentDecode(std::string_view(opened).substr(prefix.size())), whole);

  form->OpenMailUrl = [](const std::string&) { return 2; };
  form->EmailClick(nullptr);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Caption, "Execute E-Mail application.");
  EXPECT_EQ(boxes.Shown[0].Icon, 64);
}

// The preview by the keyboard alone: Shift+Tab from the font size reaches the tool buttons, Space
// presses the one it is on, and Escape is the Close button's, as a dialog's cancel button's.
TEST(PrintPreview, TheKeysReachTheToolButtonsAndEscapeCloses) {
  testsupport::TMsgRecorder boxes;
  auto form = NewPreview();
  form->SetLines(AdvisoryLines(1));
  int mails = 0;
  form->OpenMailUrl = [&](const std::string&) {
    ++mails;
    return 42;
  };
  testsupport::TRealKeyboard keyboard;
  auto press = [&](const char* Keys, int Releases) { return keyboard.Press(Keys, Releases); };
  form->Show();
  // Focus starts in the font size edit, and Escape from there must already cancel the form.
  ASSERT_TRUE(keyboard.FocusIn(form->Handle(), form->eFontSize->Handle()));
  ASSERT_TRUE(press("Escape", 1));
  EXPECT_EQ(form->ModalResult(), mrCancel);
  form->SetModalResult(mrNone);
  // Shift+Tab is pressed at most three times, stopping as soon as the E-Mail button has key focus.
  for (int i = 0; i < 3 && !form->iBtnEmail->KeyFocus(); ++i) ASSERT_TRUE(press("shift+Tab", 2));
  ASSERT_TRUE(form->iBtnEmail->KeyFocus());
  ASSERT_TRUE(press("space", 1));
  EXPECT_EQ(mails, 1);
  // Space on the button sends the mail through the hook without closing the form.
  EXPECT_EQ(form->ModalResult(), mrNone);
  // Escape from a tool button too.
  ASSERT_TRUE(press("Escape", 1));
  EXPECT_EQ(form->ModalResult(), mrCancel);
  EXPECT_TRUE(boxes.Shown.empty());
  form->Hide();
}

// The test bed's mailto: association (and the list of host mail programs Wine's browser helper
// tries), changed for one test and put back as it was.
class TMailSetupScope {
public:
  // The handler for mailto: lives under this machine key, and its command is the default value of
  // shell\open\command.
  static constexpr const wchar_t* kMailto = L"Software\\Classes\\mailto";
  static constexpr const wchar_t* kCommand = L"Software\\Classes\\mailto\\shell\\open\\command";
  static constexpr const wchar_t* kBrowser = L"Software\\Wine\\WineBrowser";

  // Saves the current command and the host mailer list, and whether each existed, so that the
  // destructor can restore them or delete them.
  TMailSetupScope() {
    FCommand = ReadString(HKEY_LOCAL_MACHINE, kCommand, nullptr, &FHadCommand);
    FMailers = ReadString(HKEY_CURRENT_USER, kBrowser, L"Mailers", &FHadMailers);
  }
  ~TMailSetupScope() {
    // The whole mailto tree is removed first. A saved command is then written back through
    // SetCommand, which also recreates the URL Protocol marker.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMailto);
    if (FHadCommand) SetCommand(FCommand);
    if (FHadMailers)
      WriteString(HKEY_CURRENT_USER, kBrowser, L"Mailers", FMailers);
    else
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kBrowser, L"Mailers");
  }
  const std::wstring& OriginalCommand() const { return FCommand; }
  void SetCommand(const std::wstring& Command) {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMailto);
    // An empty "URL Protocol" value is what marks the key as a URL scheme handler.
    WriteString(HKEY_LOCAL_MACHINE, kMailto, L"URL Protocol", L"");
    WriteString(HKEY_LOCAL_MACHINE, kCommand, nullptr, Command);
  }
  void RemoveAssociation() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMailto); }
  void SetHostMailers(const std::wstring& Names) { WriteString(HKEY_CURRENT_USER, kBrowser, L"Mailers", Names); }

private:
  // A null Name reads the key's default value. The size is in bytes, and a value that does not fit
  // the 1024-character buffer fails the read and counts as absent.
  static std::wstring ReadString(HKEY Root, const wchar_t* Key, const wchar_t* Name, bool* Found) {
    wchar_t buffer[1024] = {};
    DWORD size = sizeof buffer;
    *Found = RegGetValueW(Root, Key, Name, RRF_RT_REG_SZ, nullptr, buffer, &size) == ERROR_SUCCESS;
    return *Found ? std::wstring(buffer) : std::wstring();
  }
  static void WriteString(HKEY Root, const wchar_t* Key, const wchar_t* Name, const std::wstring& Value) {
    // The byte count includes the terminating null character. RegSetKeyValueW creates the key if
    // it is missing.
    RegSetKeyValueW(Root, Key, Name, REG_SZ, Value.c_str(), static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t)));
  }

  std::wstring FCommand, FMailers;
  bool FHadCommand = false, FHadMailers = false;
};

// The E-Mail button clicked with the mouse hands the text to the mail program that is set up, and
// says so when there is none: no program opens mailto: addresses, or the one that does is Wine's
// browser helper and the host system has no mail program for it (it reports the hand-off as done
// and then does nothing).
TEST(PrintPreview, EmailWithoutAMailProgramSaysSo) {
  TMailSetupScope mail;
  ASSERT_NE(mail.OriginalCommand().find(L"winebrowser"), std::wstring::npos)
      << "the test prefix is expected to open mailto: with Wine's browser helper";
  const std::string mailer = testsupport::BuildPath("tests/app/print/test_mailer.exe");
  const std::string marker = testsupport::BuildPath("tests/app/print/mailer-ran.txt");
  ASSERT_TRUE(base::FileExists(mailer)) << mailer;
  testsupport::TMsgRecorder boxes;
  auto form = NewPreview();
  form->SetLines(AdvisoryLines(2));
  form->Show();
  struct Case {
    const char* what;
    std::function<void()> setUp;
    bool opens;
  } cases[] = {
      {"a mail program is set up", [&] { mail.SetCommand(L"\"" + win::Wide(mailer) + L"\" \"%1\""); }, true},
      {"Wine's browser helper finds no mail program",
       [&] {
         // This case must restore the original command, because the previous case replaced it, and
         // it points the helper at a mailer name that does not exist.
         mail.SetCommand(mail.OriginalCommand());
         mail.SetHostMailers(L"brisa-test-no-such-mailer");
       },
       false},
      {"nothing opens mailto: addresses", [&] { mail.RemoveAssociation(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The marker is deleted before each case so a file left from an earlier run cannot satisfy the
    // wait.
    base::DeleteFile(marker);
    c.setUp();
    boxes.Shown.clear();
    MouseClick(form->iBtnEmail, 5, 5);
    if (c.opens) {
      EXPECT_TRUE(win::WaitPumpingUntil([&] { return base::FileExists(marker); }, 30000))
          << "the mail program did not run";
      EXPECT_TRUE(boxes.Shown.empty());
    } else {
      ASSERT_EQ(boxes.Shown.size(), 1u);
      EXPECT_EQ(boxes.Shown[0].Caption, "Execute E-Mail application.");
      EXPECT_NE(boxes.Shown[0].Message.find("needs a default e-mail program"), std::string::npos)
          << boxes.Shown[0].Message;
    }
  }
  base::DeleteFile(marker);
  form->Hide();
}

// The preview's failure messages as the user sees them (shots/preview_*.png): Print and Printer
// without a printer, E-Mail without a mail program.
TEST(PrintPreview, PicturesOfTheFailureMessages) {
  Printer().Refresh();
  ASSERT_LT(Printer().PrinterIndex(), 0) << "the test prefix is expected to have no printer";
  TMailSetupScope mail;
  // With the original winebrowser command kept and no host mailer, E-Mail fails in the same way as
  // in the second case above.
  mail.SetHostMailers(L"brisa-test-no-such-mailer");
  auto form = NewPreview();
  form->SetLines(AdvisoryLines(2));
  form->Show();
  for (const auto& [button, file] : {std::pair{form->iBtnPrint, "preview_print_no_printer.png"},
                                     std::pair{form->iBtnPrinterSetup, "preview_printer_no_printer.png"},
                                     std::pair{form->iBtnEmail, "preview_email_no_mail_program.png"}}) {
    SCOPED_TRACE(file);
    // One TBoxPicture is made per button, before its click, and its Saved flag is checked after
    // the click.
    testsupport::TBoxPicture picture(file);
    MouseClick(button, 5, 5);
    EXPECT_TRUE(testsupport::TBoxPicture::Saved);
  }
  form->Hide();
}

TEST(PrintPreview, OpenFileLoadsLinesOrReportsWhyNot) {
  testsupport::TMsgRecorder boxes;
  testsupport::ScratchDir dir;
  const std::string file = dir.File("advisory.txt");
  // The file ends with CRLF, and no empty trailing line may appear in the loaded lines.
  ASSERT_TRUE(base::WriteFileAtomic(file, "first line\r\nsecond line\r\n"));
  auto form = NewPreview();
  form->OpenFile(file);
  EXPECT_EQ(form->Lines(), (std::vector<std::string>{"first line", "second line"}));
  EXPECT_EQ(form->FileName(), file);
  EXPECT_EQ(form->Caption(), "File: " + file);
  EXPECT_EQ(form->Body->PageCount(), 1);
  EXPECT_TRUE(boxes.Shown.empty());

  // A missing file raises one box whose caption names the path, and the text loaded before stays
  // in place.
  form->OpenFile(dir.File("missing.txt"));
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Caption, "Open File: " + dir.File("missing.txt"));
  EXPECT_EQ(form->Lines().size(), 2u) << "the old text stays";
}

// While the job waits between pages: Print and Printer Setup clicked again, and a new font size.
TPrintPreview* gForm = nullptr;
// The timer callback has no pointer of its own to the test, so the form and the results pass
// through these globals.
bool gClickedWhilePrinting = false;
int gPagesWhilePrinting = 0;

// This runs from the messages handled while the job is in progress. It does nothing until
// Printing() is true, then kills its own timer so it acts only once. It then clicks again, changes
// the font size and records the page count in the middle of the job.
void CALLBACK ClickWhilePrinting(HWND, UINT, UINT_PTR Id, DWORD) {
  if (!gForm || !gForm->Printing()) return;
  KillTimer(nullptr, Id);
  gClickedWhilePrinting = true;
  gForm->PrintClick(nullptr);
  gForm->PrinterSetupClick(nullptr);
  gForm->eFontSize->SetText("12");
  gPagesWhilePrinting = gForm->Body->PageCount();
}

TEST(PrintPreview, PrintsEveryPageToTheTestPrinter) {
  testsupport::TTestPrinter installed;
  ASSERT_TRUE(installed.Installed()) << installed.Error();
  testsupport::TMsgRecorder boxes;
  auto form = NewPreview();
  // With the test printer installed, the status label shows its name followed by ", FILE:", and
  // the page size labels take their values from Printer().
  EXPECT_EQ(form->lblPrinter->Caption(), "Printer: " + installed.Name() + ", FILE:");
  EXPECT_EQ(form->lblWidth->Caption(), "Width: " + std::to_string(Printer().PageWidth()));
  EXPECT_EQ(form->lblHeight->Caption(), "Height: " + std::to_string(Printer().PageHeight()));
  ASSERT_GT(form->Fonts->Items().Count(), 0);
  EXPECT_EQ(form->Fonts->Text(), form->Renderer()->FontName);

  testsupport::ScratchDir dir;
  Printer().OutputFile = dir.File("empty.ps");
  // An empty preview must not produce an output file at all.
  form->SetLines({});
  form->PrintClick(nullptr);
  EXPECT_FALSE(base::FileExists(Printer().OutputFile)) << "an empty preview prints nothing";

  form->eFontSize->SetText("40");
  int paragraphs = 0;
  while (form->Body->PageCount() < 3 && paragraphs < 400) form->SetLines(AdvisoryLines(++paragraphs));
  ASSERT_EQ(form->Body->PageCount(), 3);
  form->SetFileName("Flood Warning");
  Printer().OutputFile = dir.File("three.ps");
  form->PrintClick(nullptr);
  // PrintClick returns only after the job has ended, so both the form and the printer are idle
  // again and the busy picture has been swapped back for the zoom bar.
  EXPECT_FALSE(form->Printing());
  EXPECT_FALSE(Printer().Printing());
  EXPECT_TRUE(boxes.Shown.empty());
  EXPECT_EQ(testsupport::CountPostScriptPages(Printer().OutputFile), 3);
  EXPECT_TRUE(form->ZoomBar->Visible());
  EXPECT_FALSE(form->PrintImage->Visible());

  // Clicks during the job change nothing of it; the new font size applies once it has ended.
  gForm = form.get();
  Printer().OutputFile = dir.File("again.ps");
  // The timer is a thread timer, with a null window, that fires every 40 ms while PrintClick runs
  // its job.
  const UINT_PTR timer = SetTimer(nullptr, 0, 40, ClickWhilePrinting);
  form->PrintClick(nullptr);
  KillTimer(nullptr, timer);
  gForm = nullptr;
  EXPECT_TRUE(gClickedWhilePrinting);
  EXPECT_EQ(gPagesWhilePrinting, 3) << "the pages being printed stay as they are";
  EXPECT_EQ(testsupport::CountPostScriptPages(Printer().OutputFile), 3) << "one job, not two";
  // The size typed during the job applies once it ends: at 12 the text needs fewer than three
  // pages.
  EXPECT_EQ(form->Renderer()->FontSize, 12);
  EXPECT_LT(form->Body->PageCount(), 3);
  EXPECT_TRUE(boxes.Shown.empty());
  Printer().OutputFile.clear();
}

}  // namespace
