#pragma once
// The print dialog's choices, asked through the prompt interface: the
// pages (all, a range, or the current page), copies, and whether each page
// is fitted to the paper; and the progress record printing reports to the
// status bar through.
#include <cstdint>

struct ProgBar;

// Flags of the print dialog, as the common print dialog numbers them.
constexpr uint32_t PD_NOSELECTION = 0x4;
constexpr uint32_t PD_NOPAGENUMS = 0x8;
constexpr uint32_t PD_PRINTSETUP = 0x40;
constexpr uint32_t PD_ENABLEPRINTTEMPLATE = 0x4000;
constexpr uint32_t PD_USEDEVMODECOPIESANDCOLLATE = 0x40000;
constexpr uint32_t PD_HIDEPRINTTOFILE = 0x100000;

// The print dialog's own part: its flags and pages (from 1).
struct CPrintDialog {
  uint32_t flags = 0;
  int minPage = 1, maxPage = 1;
  int fromPage = 1, toPage = 1;
  bool allPages = true;  // else the range from..to
  int copies = 1;
  bool collate = false;
};

class CFolvoPrintDialog : public CPrintDialog {
 public:
  explicit CFolvoPrintDialog(bool printSetupOnly);
  ~CFolvoPrintDialog();
  CFolvoPrintDialog(const CFolvoPrintDialog&) = delete;
  CFolvoPrintDialog& operator=(const CFolvoPrintDialog&) = delete;

  // Shows the dialog through the prompt interface; false when cancelled.
  bool DoModal();
  // The progress record (made on the first call, total 10001) whose
  // messages go to the status bar.
  ProgBar* GetProgressBar();

  int currentPage = 0;  // "Current page" chosen
  int fitToPage = 1;

 private:
  ProgBar* progress_ = nullptr;
};
