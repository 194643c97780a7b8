#pragma once
// The print preview: the modal window in which the user previews, prints or mails the text of an
// advisory. The owner fills Lines, calls UpdatePreview and shows it modally.
//
// While a print job runs (its waits pump messages) Print and Printer Setup do nothing, and a
// rebuild of the pages (a font change, a file opened) waits until the job has ended, so the pages
// being printed never change under the job.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/string_list.h"
#include "win/forms.h"

class TnControl;
class TgLabel;
class TImage;
class TImageButton;
class TCustomImageList;
class TComboBox;
class TEdit;
class TnSpinButton;
class TTrackBar;
class TPreviewControl;
class TPrintDialog;
class TOpenDialog;
class TGifObject;
class TStringRenderer;
namespace base {
class TStringList;
}

class TPrintPreview : public TForm {
public:
  explicit TPrintPreview(TComponent* AOwner);
  ~TPrintPreview() override;

  // The print job's title.
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  // The renderer's lines; writing them renders the pages again.
  const std::vector<std::string>& Lines() const;
  void SetLines(const std::vector<std::string>& Value);
  // The preview page's offsets (margins), in its 300 dpi pixels.
  int LeftMargin() const;
  void SetLeftMargin(int Value);
  int TopMargin() const;
  void SetTopMargin(int Value);
  int RightMargin() const;
  void SetRightMargin(int Value);
  int BottomMargin() const;
  void SetBottomMargin(int Value);
  // Zoom in percent.
  int Scale() const;
  void SetScale(int Value);

  // Rebuilds the pages from Lines (deferred while a job prints).
  void UpdatePreview();
  // Reads the current printer into the status bar and the font list.
  void UpdatePrinterInfo();
  // Words the window in the language whose texts (name=text) are given; a missing one stays English.
  void ApplyTexts(const base::TStringList& Texts);

  // The button handlers (tests drive them directly).
  void PrintClick(TObject* Sender);
  void PrinterSetupClick(TObject* Sender);
  void EmailClick(TObject* Sender);
  void OpenClick(TObject* Sender);
  // Loads Lines from a file, as the open-file button does once a file is chosen.
  void OpenFile(const std::string& Name);
  bool Printing() const { return FPrinting; }
  TStringRenderer* Renderer() const;

  // How the mail address is opened: the shell's open verb by default; returns the shell's result
  // (above 32 on success).
  std::function<int(const std::string& Url)> OpenMailUrl;

  TnControl* Controls = nullptr;
  TImageButton* iBtnClose = nullptr;
  TImageButton* iBtnPrint = nullptr;
  TImageButton* iBtnPrinterSetup = nullptr;
  TImageButton* iBtnEmail = nullptr;
  TImageButton* iBtnExport = nullptr;
  TImageButton* iBtnOpen = nullptr;
  TgLabel* lblFont = nullptr;
  TgLabel* lblSize = nullptr;
  TComboBox* Fonts = nullptr;
  TEdit* eFontSize = nullptr;
  TnSpinButton* sBtnFontSize = nullptr;
  TPreviewControl* Body = nullptr;
  TnControl* Status = nullptr;
  TgLabel* lblPrinter = nullptr;
  TgLabel* lblWidth = nullptr;
  TgLabel* lblHeight = nullptr;
  TgLabel* PageTotal = nullptr;
  TImage* PrintImage = nullptr;
  TTrackBar* ZoomBar = nullptr;
  TCustomImageList* ButtonImages = nullptr;
  TPrintDialog* PrintDialog = nullptr;

protected:
  void WndProc(TMessage& Message) override;

private:
  void CreateComponents();
  void PrintPages();
  // Tells the user when there is no printer to use; returns whether there was none.
  bool SayIfNoPrinter(const std::string& Caption);
  // A text of the window's language by its name, the English one until a language is applied.
  std::string Text(const char* Name, const char* English) const;
  void StartBusy();
  void StopBusy();
  void BodyChange(TObject* Sender);
  void BodyMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled);
  void ZoomBarChange(TObject* Sender);
  void FontSizeChange(TObject* Sender);
  void FontsChange(TObject* Sender);

  std::string FFileName;
  std::string FDevice;
  std::string FDriver;
  std::string FPort;
  std::string FPrinterText;
  // The status bar's captions, in the window's language.
  std::string FPrinterCaption = "Printer: ";
  std::string FWidthCaption = "Width: ";
  std::string FHeightCaption = "Height: ";
  std::string FPagesCaption = "Total Pages: ";
  // The language's texts as the main window last applied them (empty: English).
  base::TStringList FTexts;
  int FPageWidth = 0;
  int FPageHeight = 0;
  bool FPrinting = false;
  bool FUpdatePending = false;
  bool FSyncingZoom = false;
  std::unique_ptr<TGifObject> FPlayer;
};
