#pragma once
// A line filter: walks the lines of a borrowed string list and hands each to a handler that may
// change it and accept it; accepted lines are collected in order.
//
// The walk hands over every line but the last, so a handler may always read the line after the
// one it was given (the alert page scraper relies on this).
#include <functional>
#include <memory>
#include <string>

#include "base/string_list.h"

namespace acu {

using TLineEvent = std::function<void(int Index, std::string& Line, bool& Accept)>;

class TAbstractParse {
public:
  TAbstractParse();
  // The name is kept in upper case; nothing reads it.
  explicit TAbstractParse(std::string_view Name);
  TAbstractParse(const TAbstractParse&) = delete;
  TAbstractParse& operator=(const TAbstractParse&) = delete;
  virtual ~TAbstractParse() = default;

  // Hands the line at Index to OnLine; an accepted line joins Lines and sets Found.
  virtual void ProcessLine();
  // Walks the source; nothing in this class.
  virtual void Execute() {}

  base::TStringList* GetSource() const { return FSource; }
  // A given source replaces the current one (none keeps it); then the source is walked.
  void SetSource(base::TStringList* Source);

  int Index = 0;
  std::string Name;
  bool Found = false;
  TLineEvent OnLine;
  const base::TStringList& Lines() const { return *FLines; }

protected:
  base::TStringList* FSource = nullptr;  // borrowed
  std::unique_ptr<base::TStringList> FLines;
};

class TCustomParse : public TAbstractParse {
public:
  // The source is only remembered: a subclass that wants it walked at once calls SetSource.
  explicit TCustomParse(base::TStringList* Source = nullptr);

  // Empties Lines, then hands over lines 0 to count-2 until the handler sets Stop. A handler may
  // move the walk on past lines it has used (ResumeAt); it never goes back.
  void Execute() override;
  virtual void SetStop(bool Value) { Stop = Value; }

  bool Stop = false;

protected:
  // The walk goes on at Line after the current handler returns.
  void ResumeAt(int Line) { FResumeAt = Line; }

private:
  int FResumeAt = 0;
};

}  // namespace acu
