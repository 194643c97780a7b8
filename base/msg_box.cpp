#include "base/msg_box.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/strings.h"

namespace base {

bool MsgAutoClose = true;
int MsgAutoCloseTime = 30000;
bool MsgSound = true;

namespace {
TMsgSink& Sink() {
  static TMsgSink sink;
  return sink;
}

// Nobody can answer: say it where a developer looks and answer as the time-out would.
TMsgAnswer AnswerUnattended(const TMsgRequest& r) {
  std::fprintf(stderr, "[%s] %s%s%s\n", r.Caption.c_str(), r.Message.c_str(), r.Detail.empty() ? "" : " - ",
               r.Detail.c_str());
  return {r.AutoCloseResult, false};
}

// Byte offsets where the code points of s start, with s.size() at the end. A stray continuation
// byte stays with the character before it, so a valid sequence is never split.
std::vector<size_t> CharStarts(std::string_view s) {
  std::vector<size_t> starts;
  starts.reserve(s.size() + 1);
  for (size_t i = 0; i < s.size(); ++i)
    if (i == 0 || !IsUtf8Continuation(s[i])) starts.push_back(i);
  starts.push_back(s.size());
  return starts;
}
}  // namespace

TMsgIconInfo MsgIconInfo(int icon) {
  switch (icon) {
    case MsgIconError: return {3, ikError};
    case MsgIconQuestion: return {1, ikQuestion};
    case MsgIconWarning: return {4, ikWarning};
    case MsgIconInformation: return {2, ikInformation};
    default: return {0, ikApplication};
  }
}

TMsgIconInfo MsgIconInfo(const TMsgRequest& request) {
  if (request.Picture.has_value()) return {-1, ikCustom};
  return MsgIconInfo(request.Icon);
}

TMsgSink SetMsgSink(TMsgSink sink) {
  TMsgSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

std::string MsgTextShown(std::string_view Text) {
  if (Text.size() <= kMsgTextLimit) return std::string(Text);
  // Cut at the start of a character, never inside one.
  size_t cut = kMsgTextLimit;
  while (cut > 0 && IsUtf8Continuation(Text[cut])) --cut;
  return std::string(Text.substr(0, cut)) + "\xE2\x80\xA6";
}

TMsgAnswer ShowMsgBox(const TMsgRequest& original) {
  // A server's message or a file's text may be of any length: the box shows its beginning.
  TMsgRequest request = original;
  request.Message = MsgTextShown(original.Message);
  request.Detail = MsgTextShown(original.Detail);
  request.Caption = MsgTextShown(original.Caption);
  // A copy: the sink may replace itself while it shows this box.
  TMsgSink sink = Sink();
  TMsgAnswer answer = sink ? sink(request) : AnswerUnattended(request);
  if (!request.ShowDontAsk) answer.DontAsk = false;
  return answer;
}

TMsgRequest MakeMsgRequest(TComponent* Owner, std::string_view Message, std::string_view Detail,
                           std::string_view Caption, std::string_view Button1, std::string_view Button2, int Icon) {
  TMsgRequest r;
  r.Owner = Owner;
  r.Message = Message;
  r.Detail = Detail;
  r.Caption = Caption;
  r.Button1 = Button1;
  r.Button2 = Button2;
  r.Icon = Icon;
  return r;
}

int ShowMsgDialog(TComponent* Owner, std::string_view Message, std::string_view Detail, std::string_view Caption,
                  std::string_view Button1, std::string_view Button2, int Icon, bool& DontAsk) {
  return ShowMsgRequest(MakeMsgRequest(Owner, Message, Detail, Caption, Button1, Button2, Icon), DontAsk);
}

int ShowMsgRequest(TMsgRequest request, bool& DontAsk) {
  request.ShowDontAsk = DontAsk;
  DontAsk = false;
  TMsgAnswer answer = ShowMsgBox(request);
  DontAsk = answer.DontAsk;
  return answer.ModalResult;
}

int ShowMsg(TComponent* Owner, std::string_view Message, std::string_view Caption, std::string_view Button1,
            std::string_view Button2, int Icon) {
  bool dontAsk = false;
  return ShowMsgDialog(Owner, Message, {}, Caption, Button1, Button2, Icon, dontAsk);
}

int ShowMsgDetail(TComponent* Owner, std::string_view Message, std::string_view Detail, std::string_view Caption,
                  std::string_view Button1, std::string_view Button2, int Icon) {
  bool dontAsk = false;
  return ShowMsgDialog(Owner, Message, Detail, Caption, Button1, Button2, Icon, dontAsk);
}

std::optional<std::string> MsgButtonCaption(std::string_view text, std::string_view defaultCaption) {
  if (text.empty()) return std::string(defaultCaption);
  if (text == MsgButtonHidden) return std::nullopt;
  return std::string(text);
}

std::string WrapMsgText(std::string_view Text, int Width) {
  const size_t width = Width < 1 ? 1 : static_cast<size_t>(Width);
  const std::vector<size_t> at = CharStarts(Text);
  const size_t length = at.size() - 1;  // in characters
  if (width >= length) return std::string(Text);

  std::string result;
  result.reserve(Text.size() + Text.size() / width + 2);
  auto slice = [&](size_t from, size_t to) { return Text.substr(at[from], at[to] - at[from]); };
  auto isChar = [&](size_t i, char c) { return Text[at[i]] == c; };

  // Walks the text line by line as the label will lay it out: a line ends at a line break of the
  // text, else after its last blank. Only a word longer than a whole line gets a line break of its
  // own, after the characters that fill the line; nothing is ever inserted into the text itself,
  // so an address stays whole to the reader.
  size_t taken = 0;
  while (taken < length) {
    const size_t end = std::min(taken + width, length);
    if (end == length) {
      result += slice(taken, length);
      break;
    }
    size_t keep = taken;
    for (size_t i = taken; i < end; ++i)
      if (isChar(i, '\n')) {
        keep = i + 1;
        break;
      }
    if (keep == taken) {
      if (isChar(end, ' ') || isChar(end, '\n')) {
        keep = end;  // the line is full up to a blank or a line break: the label breaks there itself
      } else {
        for (size_t i = end; i > taken; --i)
          if (isChar(i - 1, ' ')) {
            keep = i;
            break;
          }
      }
    }
    if (keep > taken) {
      result += slice(taken, keep);
      taken = keep;
    } else {
      result += slice(taken, end);
      result += '\n';
      taken = end;
    }
  }
  return result;
}

int MsgCharsPerLine(int LabelWidth, int MeasuredRight) {
  int per = MeasuredRight + 2 > 0 ? LabelWidth / (MeasuredRight + 2) : LabelWidth;
  return per < 1 ? 1 : per;
}

}  // namespace base
