/*
 * Keeps an in-memory table. Fields can be added only while it is closed; rows_ holds the data,
 * with rowIds_ parallel to it as bookmarks. view_ lists the visible row indices in index order,
 * visible meaning they match the master link, the filter and OnFilterRecord. The view is rebuilt
 * lazily by EnsureView whenever viewDirty_ is set. The cursor is kept both as a position in view_
 * (curPos_) and as a row index (curRow_). Edits go into editBuffer_ and reach rows_ only on Post,
 * which every cursor move calls first; changes are announced to the linked data sources through
 * Notify.
 */
#include "base/client_dataset.h"

#include <algorithm>
#include <cmath>

#include "base/dataset_filter.h"
#include "base/numbers.h"
#include "base/strings.h"

namespace base {
namespace {

const TFieldValue kNull;

// Equality for master/detail links and lookups: numbers by value, text by text.
bool SameValue(const TFieldValue& a, const TFieldValue& b) {
  if (IsNullValue(a) || IsNullValue(b)) return false;
  if (IsNumber(a) && IsNumber(b)) return NumberOf(a) == NumberOf(b);
  if (IsNumber(a) || IsNumber(b)) {
    const TFieldValue& text = IsNumber(a) ? b : a;
    auto n = TryStrToFloat(std::get<std::string>(text));
    return n && *n == NumberOf(IsNumber(a) ? a : b);
  }
  return std::get<std::string>(a) == std::get<std::string>(b);
}

// Nulls sort before every value; mixed number and text compare as text, case-sensitive unless
// asked otherwise.
int CompareValues(const TFieldValue& a, const TFieldValue& b, bool caseInsensitive) {
  bool na = IsNullValue(a), nb = IsNullValue(b);
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  if (IsNumber(a) && IsNumber(b)) {
    double x = NumberOf(a), y = NumberOf(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  std::string x = FieldValueText(a), y = FieldValueText(b);
  if (caseInsensitive) return CompareText(x, y);
  return x.compare(y) < 0 ? -1 : (x == y ? 0 : 1);
}

}  // namespace

// ---------------------------------------------------------------- TClientDataSet: structure

TClientDataSet::TClientDataSet(std::string name) : name_(std::move(name)) {}

// Leaves the master's detail list and clears each source's pointer, so no source refers to the
// destroyed dataset.
TClientDataSet::~TClientDataSet() {
  if (master_) master_->RemoveDetail(this);
  for (TDataSource* s : sources_) s->dataset_ = nullptr;
}

// Allowed only while closed; names must differ case-insensitively, and a field's index is its
// position.
TField& TClientDataSet::AddField(std::string name, TFieldType type, int size) {
  if (Active()) throw EDatabaseError("Cannot add field " + name + " to an open dataset");
  if (FindField(name)) throw EDatabaseError("Duplicate field name '" + name + "'");
  fields_.push_back(std::make_unique<TField>(*this, FieldCount(), std::move(name), type, size));
  return *fields_.back();
}

TField* TClientDataSet::FindField(std::string_view name) const {
  for (const auto& f : fields_) {
    if (SameText(f->FieldName(), name)) return f.get();
  }
  return nullptr;
}

TField& TClientDataSet::FieldByName(std::string_view name) const {
  TField* f = FindField(name);
  if (!f) throw EDatabaseError(name_ + ": Field '" + std::string(name) + "' not found");
  return *f;
}

// Takes a semicolon list, trims each name and skips empty entries, so "Id; Name;" gives two
// indexes; an unknown name throws.
std::vector<int> TClientDataSet::ResolveFields(std::string_view names) const {
  std::vector<int> out;
  for (const std::string& n : Split(names, ';')) {
    std::string t = Trim(n);
    if (!t.empty()) out.push_back(FieldByName(t).Index());
  }
  return out;
}

void TClientDataSet::CreateDataSet() { ReplaceRows({}, 1); }

// All rows are checked before anything changes, so a bad row leaves the dataset as it was. Every
// row gets a fresh id, so bookmarks taken before never match. The state is set to Browse before
// First runs, so First posts nothing.
void TClientDataSet::ReplaceRows(std::vector<Row> rows, int32_t nextAutoInc) {
  for (const Row& r : rows) {
    if (r.size() != fields_.size()) throw EDatabaseError(name_ + ": row does not match the fields");
  }
  rows_ = std::move(rows);
  rowIds_.resize(rows_.size());
  for (auto& id : rowIds_) id = nextRowId_++;
  nextAutoInc_ = nextAutoInc;
  changeCount_ = 0;
  editBuffer_.clear();
  editRow_ = -1;
  state_ = TDataSetState::Browse;
  curRow_ = -1;
  curPos_ = 0;
  viewDirty_ = true;
  First();
}

// Fields stay; the rows, the pending edit and the view go.
void TClientDataSet::Close() {
  rows_.clear();
  rowIds_.clear();
  editBuffer_.clear();
  state_ = TDataSetState::Inactive;
  curRow_ = curPos_ = -1;
  bof_ = eof_ = true;
  view_.clear();
  viewDirty_ = true;
  changeCount_ = 0;
  Notify(nullptr);
}

void TClientDataSet::EmptyDataSet() {
  RequireActive();
  Cancel();
  // Counted as one change per removed row.
  changeCount_ += static_cast<int>(rows_.size());
  rows_.clear();
  rowIds_.clear();
  curRow_ = -1;
  curPos_ = 0;
  viewDirty_ = true;
  First();
}

void TClientDataSet::RequireActive() const {
  if (!Active()) throw EDatabaseError(name_ + ": Cannot perform this operation on a closed dataset");
}

// ---------------------------------------------------------------- view and cursor

void TClientDataSet::EnsureView() const {
  // After a rebuild the cursor stays on the same row if that row is still visible, else on the
  // same position clamped. A cursor at position 5 whose row is filtered out of a three-row view
  // lands on position 2.
  if (!viewDirty_) return;
  RebuildView();
  viewDirty_ = false;
  int pos = -1;
  if (curRow_ >= 0) {
    auto it = std::find(view_.begin(), view_.end(), curRow_);
    if (it != view_.end()) pos = static_cast<int>(it - view_.begin());
  }
  if (pos < 0 && !view_.empty()) pos = std::clamp(curPos_, 0, static_cast<int>(view_.size()) - 1);
  curPos_ = pos;
  curRow_ = pos >= 0 ? view_[static_cast<size_t>(pos)] : -1;
}

// Null when there is no open master, when it has fewer than i + 1 link fields, or when it browses
// with no row. While the master edits or inserts, its buffer gives the value.
const TFieldValue* TClientDataSet::MasterValue(size_t i) const {
  TClientDataSet* m = master_ ? master_->DataSet() : nullptr;
  if (!m || !m->Active()) return nullptr;
  std::vector<int> mf = m->ResolveFields(masterFieldNames_);
  if (i >= mf.size()) return nullptr;
  m->EnsureView();
  if (m->state_ == TDataSetState::Browse && m->curRow_ < 0) return nullptr;  // empty master
  return &m->CurrentValue(mf[i]);
}

// A null master value or key never matches, so with link fields an empty master hides every detail
// row.
bool TClientDataSet::MatchesMaster(int row) const {
  if (!master_ || !master_->DataSet()) return true;
  for (size_t i = 0; i < detailFields_.size(); ++i) {
    const TFieldValue* mv = MasterValue(i);
    if (!mv || !SameValue(*mv, rows_[static_cast<size_t>(row)][static_cast<size_t>(detailFields_[i])])) return false;
  }
  return true;
}

bool TClientDataSet::RowVisible(int row) const {
  if (!MatchesMaster(row)) return false;
  if (!filtered_) return true;
  const Row& r = rows_[static_cast<size_t>(row)];
  if (filterExpr_) {
    bool ok = filterExpr_->Matches(
        [&](const std::string& name) -> const TFieldValue* {
          TField* f = FindField(name);
          return f ? &r[static_cast<size_t>(f->Index())] : nullptr;
        },
        filterCaseInsensitive_);
    if (!ok) return false;
  }
  if (OnFilterRecord) {
    bool accept = true;
    // probeRow_ makes CurrentValue read this row during the event, and it is reset even when the
    // event throws.
    probeRow_ = row;
    try {
      OnFilterRecord(const_cast<TClientDataSet&>(*this), accept);
    } catch (...) {
      probeRow_ = -1;
      throw;
    }
    probeRow_ = -1;
    return accept;
  }
  return true;
}

int TClientDataSet::CompareRows(int a, int b) const {
  for (int f : indexFields_) {
    int c = CompareValues(rows_[static_cast<size_t>(a)][static_cast<size_t>(f)],
                          rows_[static_cast<size_t>(b)][static_cast<size_t>(f)], indexCaseInsensitive_);
    if (c != 0) return c;
  }
  return 0;
}

void TClientDataSet::RebuildView() const {
  view_.clear();
  if (!Active()) return;
  view_.reserve(rows_.size());
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    if (RowVisible(i)) view_.push_back(i);
  }
  if (!indexFields_.empty()) {
    // Stable, so rows with equal keys keep their physical order.
    std::stable_sort(view_.begin(), view_.end(), [this](int a, int b) { return CompareRows(a, b) < 0; });
  }
}

int TClientDataSet::RecordCount() const {
  if (!Active()) return 0;
  EnsureView();
  return static_cast<int>(view_.size());
}

int TClientDataSet::RecNo() const {
  // 1-based; 0 while inserting or without a current row.
  if (!Active() || state_ == TDataSetState::Insert) return 0;
  EnsureView();
  return curRow_ >= 0 ? curPos_ + 1 : 0;
}

void TClientDataSet::SetCurrentPos(int pos) {
  curPos_ = pos;
  // A position outside the view leaves no current row.
  curRow_ = (pos >= 0 && pos < static_cast<int>(view_.size())) ? view_[static_cast<size_t>(pos)] : -1;
}

void TClientDataSet::CheckBrowseForMove() {
  RequireActive();
  // Every move posts a pending edit first; if Post throws, the cursor stays where it was.
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) Post();
  EnsureView();
}

void TClientDataSet::First() {
  CheckBrowseForMove();
  SetCurrentPos(view_.empty() ? -1 : 0);
  bof_ = true;
  eof_ = view_.empty();
  Notify(nullptr);
}

void TClientDataSet::Last() {
  CheckBrowseForMove();
  SetCurrentPos(static_cast<int>(view_.size()) - 1);
  eof_ = true;
  bof_ = view_.empty();
  Notify(nullptr);
}

void TClientDataSet::Next() {
  CheckBrowseForMove();
  // At the last row only eof is set, and nothing is notified.
  if (curRow_ >= 0 && curPos_ + 1 < static_cast<int>(view_.size())) {
    SetCurrentPos(curPos_ + 1);
    bof_ = eof_ = false;
    Notify(nullptr);
  } else {
    eof_ = true;
  }
}

void TClientDataSet::Prior() {
  CheckBrowseForMove();
  if (curRow_ >= 0 && curPos_ > 0) {
    SetCurrentPos(curPos_ - 1);
    bof_ = eof_ = false;
    Notify(nullptr);
  } else {
    bof_ = true;
  }
}

void TClientDataSet::SetRecNo(int n) {
  CheckBrowseForMove();
  // Out-of-range numbers are ignored.
  if (n < 1 || n > static_cast<int>(view_.size())) return;
  SetCurrentPos(n - 1);
  bof_ = eof_ = false;
  Notify(nullptr);
}

TClientDataSet::TBookmark TClientDataSet::GetBookmark() const {
  if (!Active()) return 0;
  EnsureView();
  // The row id follows the row through sorting and filtering; 0 means there is no current row.
  return curRow_ >= 0 ? rowIds_[static_cast<size_t>(curRow_)] : 0;
}

bool TClientDataSet::GotoBookmark(TBookmark b) {
  CheckBrowseForMove();
  auto it = std::find(rowIds_.begin(), rowIds_.end(), b);
  // False for an unknown or deleted row and for one the current view hides.
  if (b == 0 || it == rowIds_.end()) return false;
  int row = static_cast<int>(it - rowIds_.begin());
  auto vit = std::find(view_.begin(), view_.end(), row);
  if (vit == view_.end()) return false;
  SetCurrentPos(static_cast<int>(vit - view_.begin()));
  bof_ = eof_ = false;
  Notify(nullptr);
  return true;
}

// ---------------------------------------------------------------- values and editing

const TFieldValue& TClientDataSet::CurrentValue(int field) const {
  size_t f = static_cast<size_t>(field);
  // A row being filtered comes first, then the edit buffer, then the current row.
  if (probeRow_ >= 0) return rows_[static_cast<size_t>(probeRow_)][f];
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) return editBuffer_[f];
  if (!Active()) return kNull;
  EnsureView();
  return curRow_ >= 0 ? rows_[static_cast<size_t>(curRow_)][f] : kNull;
}

void TClientDataSet::WriteValue(int field, TFieldValue v) {
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) {
    throw EDatabaseError(name_ + ": Dataset not in edit or insert mode");
  }
  // Only the buffer changes until Post; the field is passed on so a detail can tell its link
  // fields from others.
  editBuffer_[static_cast<size_t>(field)] = std::move(v);
  Notify(fields_[static_cast<size_t>(field)].get());
}

void TClientDataSet::Edit() {
  RequireActive();
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) return;
  EnsureView();
  // With no current row, Edit starts an insert instead.
  if (curRow_ < 0) {
    Append();
    return;
  }
  editBuffer_ = rows_[static_cast<size_t>(curRow_)];
  editRow_ = curRow_;
  state_ = TDataSetState::Edit;
}

void TClientDataSet::Append() {
  CheckBrowseForMove();
  editBuffer_.assign(fields_.size(), TFieldValue{});
  editRow_ = -1;
  // A detail's link fields start with the master's values, converted to their own field types.
  for (size_t i = 0; i < detailFields_.size(); ++i) {
    if (const TFieldValue* mv = MasterValue(i)) {
      const TField& f = *fields_[static_cast<size_t>(detailFields_[i])];
      editBuffer_[static_cast<size_t>(f.Index())] = ConvertFieldValue(f.DataType(), f.Size(), *mv);
    }
  }
  state_ = TDataSetState::Insert;
  Notify(nullptr);
}

void TClientDataSet::Post() {
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return;
  for (const auto& f : fields_) {
    if (f->DataType() != TFieldType::AutoInc) continue;
    TFieldValue& v = editBuffer_[static_cast<size_t>(f->Index())];
    // For autoinc fields, a null takes the counter, and an explicit value at or above it moves the
    // counter past it: with counter 5 and value 9, the next is 10.
    if (IsNullValue(v))
      v = nextAutoInc_++;
    else if (std::get<int32_t>(v) >= nextAutoInc_)
      nextAutoInc_ = std::get<int32_t>(v) + 1;
  }
  if (state_ == TDataSetState::Insert) {
    // An insert lands at the physical end; the index decides where it shows.
    rows_.push_back(std::move(editBuffer_));
    rowIds_.push_back(nextRowId_++);
    curRow_ = static_cast<int>(rows_.size()) - 1;
  } else {
    rows_[static_cast<size_t>(editRow_)] = std::move(editBuffer_);
    curRow_ = editRow_;
  }
  editBuffer_.clear();
  editRow_ = -1;
  state_ = TDataSetState::Browse;
  ++changeCount_;
  viewDirty_ = true;
  // The cursor follows the posted row; if the filter hides it, the cursor keeps its position,
  // clamped.
  EnsureView();
  bof_ = eof_ = view_.empty();
  Notify(nullptr);
}

void TClientDataSet::Cancel() {
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return;
  editBuffer_.clear();
  editRow_ = -1;
  state_ = TDataSetState::Browse;
  Notify(nullptr);
}

void TClientDataSet::Delete() {
  RequireActive();
  // Deleting an unposted insert only drops it; an edit is dropped before the delete.
  if (state_ == TDataSetState::Insert) {
    Cancel();
    return;
  }
  Cancel();
  EnsureView();
  if (curRow_ < 0) throw EDatabaseError(name_ + ": Cannot perform this operation on an empty dataset");
  rows_.erase(rows_.begin() + curRow_);
  rowIds_.erase(rowIds_.begin() + curRow_);
  ++changeCount_;
  curRow_ = -1;  // curPos_ stays: the next row takes the deleted one's place
  viewDirty_ = true;
  // When the last row goes, the rebuild clamps the cursor to the new last row.
  EnsureView();
  bof_ = curPos_ <= 0;
  eof_ = view_.empty();
  Notify(nullptr);
}

void TClientDataSet::AppendRecord(const std::vector<TFieldValue>& values) {
  Append();
  try {
    // Extra values are ignored, and missing ones keep their blank or master value.
    for (size_t i = 0; i < values.size() && i < fields_.size(); ++i) {
      const TField& f = *fields_[i];
      editBuffer_[i] = ConvertFieldValue(f.DataType(), f.Size(), values[i]);
    }
  } catch (...) {
    Cancel();
    throw;
  }
  Post();
}

void TClientDataSet::UpdateEveryRow(const TField& field,
                                    const std::function<TFieldValue(const TClientDataSet&, int)>& value) {
  CheckBrowseForMove();
  // Every value is computed before any is written, so a throwing callback changes nothing and each
  // call sees the old values. Rows hidden by the view are updated too.
  std::vector<TFieldValue> computed(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) {
    computed[i] = ConvertFieldValue(field.DataType(), field.Size(), value(*this, static_cast<int>(i)));
  }
  for (size_t i = 0; i < rows_.size(); ++i) rows_[i][static_cast<size_t>(field.Index())] = std::move(computed[i]);
  changeCount_ += static_cast<int>(rows_.size());
  viewDirty_ = true;
  Notify(nullptr);
}

// ---------------------------------------------------------------- order, filter, master

void TClientDataSet::SetIndexFieldNames(std::string_view names) {
  // Resolved first, so an unknown name throws before the old index is replaced; an empty list
  // means physical order.
  indexFields_ = ResolveFields(names);
  indexNames_ = std::string(names);
  viewDirty_ = true;
  if (Active()) Notify(nullptr);
}

void TClientDataSet::SetIndexCaseInsensitive(bool on) {
  // Takes effect at the next EnsureView; nothing is notified.
  indexCaseInsensitive_ = on;
  viewDirty_ = true;
}

void TClientDataSet::SetFilter(std::string_view text) {
  auto expr = Trim(text).empty() ? nullptr : std::make_unique<TFilterExpression>(text);
  if (expr) {
    for (const auto& c : expr->Conditions()) FieldByName(c.field);  // unknown fields fail now
  }
  // A bad filter has already thrown by now, before the pending edit is posted or the old filter is
  // replaced.
  if (Active() && state_ != TDataSetState::Browse) Post();
  filterExpr_ = std::move(expr);
  filterText_ = std::string(text);
  viewDirty_ = true;
  if (Active() && filtered_) First();
}

void TClientDataSet::SetFiltered(bool on) {
  if (Active() && state_ != TDataSetState::Browse) Post();
  filtered_ = on;
  viewDirty_ = true;
  if (Active()) First();
}

void TClientDataSet::Refresh() {
  CheckBrowseForMove();
  viewDirty_ = true;
  EnsureView();
  // Reapplies master, filter and order to the rows.
  bof_ = eof_ = view_.empty();
  Notify(nullptr);
}

void TClientDataSet::SetFilterCaseInsensitive(bool on) {
  filterCaseInsensitive_ = on;
  viewDirty_ = true;
}

void TClientDataSet::SetMasterSource(TDataSource* master, std::string_view masterFields,
                                     std::string_view detailFields) {
  if (master_) master_->RemoveDetail(this);
  master_ = master;
  masterFieldNames_ = std::string(masterFields);
  // Detail names resolve here against this dataset; master names resolve at each use against the
  // master.
  detailFields_ = master ? ResolveFields(detailFields) : std::vector<int>{};
  if (master_) master_->AddDetail(this);
  // The next MasterChanged then starts the detail over, whatever its link values.
  rangeShown_ = false;
  viewDirty_ = true;
  if (Active()) First();
}

void TClientDataSet::MasterChanged(const TField* field) {
  if (!Active()) return;
  if (field) {
    // An edit of another master field leaves the detail where it is: a lookup box that stores
    // its choice in the master keeps the detail row it chose.
    TClientDataSet* m = master_ ? master_->DataSet() : nullptr;
    if (!m || &field->DataSet() != m) return;
    std::vector<int> links = m->ResolveFields(masterFieldNames_);
    if (std::find(links.begin(), links.end(), field->Index()) == links.end()) return;
  }
  if (state_ != TDataSetState::Browse) {
    // A pending edit of the detail is kept, not dropped, when the master moves on.
    try {
      Post();
    } catch (const EDatabaseError&) {
      Cancel();
    }
  }
  // Only a new range of link values starts the detail over; a master that is posted, refreshed
  // or moved to a row with the same link values leaves the detail on the row it was on.
  std::vector<TFieldValue> range;
  for (size_t i = 0; i < detailFields_.size(); ++i) {
    const TFieldValue* mv = MasterValue(i);
    range.push_back(mv ? *mv : TFieldValue{});
  }
  const bool sameRange = rangeShown_ && range == shownRange_;
  shownRange_ = std::move(range);
  rangeShown_ = true;
  viewDirty_ = true;
  if (sameRange) {
    EnsureView();
    return;
  }
  curRow_ = -1;
  curPos_ = 0;
  First();
}

// ---------------------------------------------------------------- search

bool TClientDataSet::Locate(std::string_view fieldNames, const std::vector<TFieldValue>& values,
                            TLocateOptions options) {
  CheckBrowseForMove();
  std::vector<int> fields = ResolveFields(fieldNames);
  // One value is needed per field.
  if (fields.empty() || fields.size() != values.size()) {
    throw EDatabaseError(name_ + ": Locate needs one value per field");
  }
  // Null matches only null. Numbers compare by value, and a number field against text compares
  // through SameValue. Everything else compares as text, or as a prefix with partialKey, where
  // numbers compare by their text too.
  auto matches = [&](int row) {
    for (size_t i = 0; i < fields.size(); ++i) {
      const TFieldValue& have = rows_[static_cast<size_t>(row)][static_cast<size_t>(fields[i])];
      const TFieldValue& want = values[i];
      if (IsNullValue(want) || IsNullValue(have)) {
        if (IsNullValue(want) != IsNullValue(have)) return false;
        continue;
      }
      if (IsNumber(have) && IsNumber(want) && !options.partialKey) {
        if (NumberOf(have) != NumberOf(want)) return false;
        continue;
      }
      std::string h = FieldValueText(have), w = FieldValueText(want);
      if (IsNumber(have) && !IsNumber(want) && !options.partialKey) {
        if (!SameValue(have, want)) return false;
        continue;
      }
      if (options.partialKey) {
        if (options.caseInsensitive ? !StartsText(w, h) : !h.starts_with(w)) return false;
      } else if (options.caseInsensitive ? !SameText(h, w) : h != w) {
        return false;
      }
    }
    return true;
  };
  // Only visible rows are searched, in view order; when none matches, the cursor stays and nothing
  // is notified.
  for (size_t pos = 0; pos < view_.size(); ++pos) {
    if (matches(view_[pos])) {
      SetCurrentPos(static_cast<int>(pos));
      bof_ = eof_ = false;
      Notify(nullptr);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- notifications

void TClientDataSet::AddSource(TDataSource* s) { sources_.push_back(s); }
void TClientDataSet::RemoveSource(TDataSource* s) { std::erase(sources_, s); }

void TClientDataSet::Notify(const TField* field) {
  if (disableCount_ > 0) {
    pendingNotify_ = true;
    return;
  }
  // Iterates over a copy, since a DataChanged handler may add or remove sources.
  std::vector<TDataSource*> sources = sources_;
  for (TDataSource* s : sources) s->DataChanged(field);
}

void TClientDataSet::EnableControls() {
  // Calls beyond the count are ignored; however many changes were held back, one notification
  // follows.
  if (disableCount_ > 0 && --disableCount_ == 0 && pendingNotify_) {
    pendingNotify_ = false;
    Notify(nullptr);
  }
}

}  // namespace base
