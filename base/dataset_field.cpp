/*
 * Converts values between field types and routes field reads and writes to the owning dataset by
 * index. Setters convert to the field's type before the dataset stores the value. TDataSource
 * passes each change to its detail datasets, then OnDataChange, then the handlers added through
 * AddDataLink. Those links hold the shared list weakly and erase their own entry on Reset.
 */
#include "base/client_dataset.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/strings.h"

// Field values and their conversions, field accessors, and data sources.
namespace base {
namespace {

bool ParseDouble(std::string_view s, double& out) {
  auto v = TryStrToFloat(s);
  if (v) out = *v;
  return v.has_value();
}

bool ParseInt(std::string_view s, int32_t& out) {
  auto v = TryStrToInt(s);
  if (v) out = *v;
  return v.has_value();
}

// Keeps at most `size` characters (code points) of UTF-8 text.
std::string Truncated(std::string s, int size) {
  // Zero or negative size means no limit.
  if (size <= 0) return s;
  int count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only lead bytes are counted, not 10xxxxxx continuation bytes. The cut comes at lead byte
    // size+1, so "héllo" with size 2 keeps "hé" whole.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (count == size) {
        s.resize(i);
        break;
      }
      ++count;
    }
  }
  return s;
}

}  // namespace

std::string FieldValueText(const TFieldValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return FloatToStr(*d);
  return {};
}

TFieldValue ConvertFieldValue(TFieldType type, int size, const TFieldValue& v) {
  if (IsNullValue(v)) return v;
  switch (type) {
    case TFieldType::String: return Truncated(FieldValueText(v), size);
    case TFieldType::Integer:
    case TFieldType::AutoInc: {
      if (const auto* i = std::get_if<int32_t>(&v)) return *i;
      if (const auto* d = std::get_if<double>(&v)) {
        // Rounds in the current rounding mode, by default half to even: 2.5 gives 2.
        double r = std::nearbyint(*d);
        // The negated test also catches NaN, which compares false with both bounds.
        if (!(r >= INT32_MIN && r <= INT32_MAX)) throw EDatabaseError("Integer value out of range");
        return static_cast<int32_t>(r);
      }
      const std::string& s = std::get<std::string>(v);
      // Blank text converts to null rather than failing.
      if (Trim(s).empty()) return TFieldValue{};
      int32_t n = 0;
      if (!ParseInt(s, n)) throw EDatabaseError("'" + s + "' is not a valid integer value");
      return n;
    }
    case TFieldType::Float: {
      if (IsNumber(v)) return NumberOf(v);
      const std::string& s = std::get<std::string>(v);
      if (Trim(s).empty()) return TFieldValue{};
      double d = 0;
      if (!ParseDouble(s, d)) throw EDatabaseError("'" + s + "' is not a valid floating point value");
      return d;
    }
  }
  return TFieldValue{};
}

// ---------------------------------------------------------------- TField

TField::TField(TClientDataSet& owner, int index, std::string name, TFieldType type, int size)
    : owner_(owner), index_(index), name_(std::move(name)), type_(type), size_(size) {}

const TFieldValue& TField::Value() const { return owner_.CurrentValue(index_); }
bool TField::IsNull() const { return IsNullValue(Value()); }
std::string TField::AsString() const { return FieldValueText(Value()); }

// Null or blank text reads as 0; text that is no integer throws EDatabaseError.
int32_t TField::AsInteger() const {
  TFieldValue v = ConvertFieldValue(TFieldType::Integer, 0, Value());
  return IsNullValue(v) ? 0 : std::get<int32_t>(v);
}

double TField::AsFloat() const {
  TFieldValue v = ConvertFieldValue(TFieldType::Float, 0, Value());
  return IsNullValue(v) ? 0.0 : std::get<double>(v);
}

// Every typed setter ends here, so strings are cut to the field's size and numbers checked before
// the dataset stores them.
void TField::SetValue(const TFieldValue& v) { owner_.WriteValue(index_, ConvertFieldValue(type_, size_, v)); }
void TField::SetAsString(std::string_view text) { SetValue(std::string(text)); }
void TField::SetAsInteger(int32_t v) { SetValue(v); }
void TField::SetAsFloat(double v) {
  // NaN and infinities are refused before conversion.
  if (!std::isfinite(v)) throw EDatabaseError("Invalid floating point value for " + name_);
  SetValue(v);
}
void TField::Clear() { owner_.WriteValue(index_, TFieldValue{}); }

// ---------------------------------------------------------------- TDataSource

TDataSource::~TDataSource() {
  // Each detail loses its master and is marked for a view rebuild, so none keeps a pointer to this
  // source.
  for (TClientDataSet* d : details_) {
    d->master_ = nullptr;
    d->viewDirty_ = true;
  }
  if (dataset_) dataset_->RemoveSource(this);
}

void TDataSource::SetDataSet(TClientDataSet* ds) {
  if (ds == dataset_) return;
  if (dataset_) dataset_->RemoveSource(this);
  dataset_ = ds;
  if (dataset_) dataset_->AddSource(this);
  DataChanged(nullptr);
}

void TDataSource::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on) DataChanged(nullptr);
}

void TDataSource::DataChanged(const TField* field) {
  if (!enabled_) return;
  // Iterating a copy keeps the loop steady if details are added or removed during the calls.
  std::vector<TClientDataSet*> details = details_;
  for (TClientDataSet* d : details) d->MasterChanged(field);
  if (OnDataChange) OnDataChange(*this, field);
  // A link may add or drop links (a lookup list that goes with its form): each is looked up again
  // before it is called, and called through its own copy. The list itself is held for the loop.
  std::shared_ptr<TLinks> links = links_;
  if (links->items.empty()) return;
  // Ids are collected first and each looked up again, so a link reset by an earlier handler is
  // skipped and one added during the loop is not called.
  std::vector<int> ids;
  ids.reserve(links->items.size());
  for (const auto& link : links->items) ids.push_back(link.first);
  for (int id : ids) {
    auto it =
        std::find_if(links->items.begin(), links->items.end(), [id](const auto& link) { return link.first == id; });
    if (it == links->items.end() || !it->second) continue;
    // The copy keeps the function alive even if the handler erases its own entry.
    TDataChangeEvent handler = it->second;
    handler(*this, field);
  }
}

TDataSource::TDataLink TDataSource::AddDataLink(TDataChangeEvent Handler) {
  const int id = links_->next++;
  links_->items.emplace_back(id, std::move(Handler));
  return TDataLink(links_, id);
}

TDataSource::TDataLink& TDataSource::TDataLink::operator=(TDataLink&& Other) noexcept {
  if (this != &Other) {
    Reset();
    links_ = std::move(Other.links_);
    // The moved-from link is left with id 0 and an empty pointer, so its Reset removes nothing.
    id_ = std::exchange(Other.id_, 0);
  }
  return *this;
}

void TDataSource::TDataLink::Reset() {
  if (std::shared_ptr<TLinks> links = links_.lock())
    std::erase_if(links->items, [this](const auto& link) { return link.first == id_; });
  links_.reset();
  id_ = 0;
}

void TDataSource::AddDetail(TClientDataSet* d) {
  // A detail is listed once, so it hears of each change once.
  if (std::find(details_.begin(), details_.end(), d) == details_.end()) details_.push_back(d);
}

void TDataSource::RemoveDetail(TClientDataSet* d) { std::erase(details_, d); }

}  // namespace base
