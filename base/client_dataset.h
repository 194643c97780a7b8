#pragma once
// In-memory client dataset: typed fields, a cursor over an ordered and filtered view, editing with a
// change count, master/detail links, data-source notifications, and load/save of the XML data
// packet (datapacket_xml.cpp). Lookup tables of the suite are small (a few thousand rows), so the
// view is a sorted vector of row numbers rebuilt lazily after changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace base {

class TClientDataSet;
class TDataSource;
class TFilterExpression;

// Errors of dataset operations (unknown field, wrong state, bad filter text, bad value).
class EDatabaseError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class TFieldType { String, Integer, AutoInc, Float };
enum class TDataSetState { Inactive, Browse, Edit, Insert };

// A field value: null, text, 32-bit integer or double.
using TFieldValue = std::variant<std::monostate, std::string, int32_t, double>;

struct TLocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;
};

// One column of a dataset, reached by name; reads and writes the current record (or the edit
// buffer while editing).
class TField {
public:
  TField(TClientDataSet& owner, int index, std::string name, TFieldType type, int size);
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  const std::string& FieldName() const { return name_; }
  TFieldType DataType() const { return type_; }
  int Size() const { return size_; }
  int Index() const { return index_; }
  TClientDataSet& DataSet() const { return owner_; }

  bool IsNull() const;
  const TFieldValue& Value() const;
  // Text form: numbers with "." as the decimal separator whatever the locale; null gives "".
  std::string AsString() const;
  int32_t AsInteger() const;                // null gives 0; text must convert
  double AsFloat() const;                   // null gives 0
  void SetAsString(std::string_view text);  // "" stores null in a numeric field
  void SetAsInteger(int32_t v);
  void SetAsFloat(double v);
  void SetValue(const TFieldValue& v);
  void Clear();

  // Display properties used by grids and lookup boxes.
  std::string displayLabel;
  std::string displayFormat;
  int displayWidth = 0;
  bool visible = true;

private:
  TClientDataSet& owner_;
  int index_;
  std::string name_;
  TFieldType type_;
  int size_;
};

inline bool IsNullValue(const TFieldValue& v) { return std::holds_alternative<std::monostate>(v); }
inline bool IsNumber(const TFieldValue& v) {
  return std::holds_alternative<int32_t>(v) || std::holds_alternative<double>(v);
}
inline double NumberOf(const TFieldValue& v) {
  return std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : std::get<double>(v);
}

// Converts a value to the field's type; throws EDatabaseError when it does not convert.
TFieldValue ConvertFieldValue(TFieldType type, int size, const TFieldValue& v);
std::string FieldValueText(const TFieldValue& v);

// Links a dataset to its observers: lookup controls, detail datasets and event handlers.
class TDataSource {
public:
  TDataSource() = default;
  explicit TDataSource(TClientDataSet* ds) { SetDataSet(ds); }
  ~TDataSource();
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;

  TClientDataSet* DataSet() const { return dataset_; }
  void SetDataSet(TClientDataSet* ds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

  using TDataChangeEvent = std::function<void(TDataSource&, const TField*)>;
  // Raised when the current record or the data changed (field is null for a scroll or a refresh).
  TDataChangeEvent OnDataChange;
  // A further observer of the same changes, as many as there are (every lookup list bound to this
  // source has one), told after OnDataChange in the order they were added. The observer hears for
  // as long as the returned link lives; one dropped while a change is being told is not called,
  // and a link may outlive its source.
  class TDataLink;
  [[nodiscard]] TDataLink AddDataLink(TDataChangeEvent Handler);

private:
  friend class TClientDataSet;
  void DataChanged(const TField* field);
  void AddDetail(TClientDataSet* d);
  void RemoveDetail(TClientDataSet* d);

  TClientDataSet* dataset_ = nullptr;
  bool enabled_ = true;
  std::vector<TClientDataSet*> details_;
  struct TLinks {
    std::vector<std::pair<int, TDataChangeEvent>> items;
    int next = 1;
  };
  std::shared_ptr<TLinks> links_ = std::make_shared<TLinks>();
};

class TDataSource::TDataLink {
public:
  TDataLink() = default;
  TDataLink(TDataLink&& Other) noexcept : links_(std::move(Other.links_)), id_(std::exchange(Other.id_, 0)) {}
  TDataLink& operator=(TDataLink&& Other) noexcept;
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;
  ~TDataLink() { Reset(); }
  // Stops hearing (nothing when the source has gone already).
  void Reset();
  bool Linked() const { return id_ != 0 && !links_.expired(); }

private:
  friend class TDataSource;
  TDataLink(std::weak_ptr<TLinks> Links, int Id) : links_(std::move(Links)), id_(Id) {}
  std::weak_ptr<TLinks> links_;
  int id_ = 0;
};

class TClientDataSet {
public:
  using Row = std::vector<TFieldValue>;

  explicit TClientDataSet(std::string name = {});
  ~TClientDataSet();
  TClientDataSet(const TClientDataSet&) = delete;
  TClientDataSet& operator=(const TClientDataSet&) = delete;

  const std::string& Name() const { return name_; }

  // --- structure
  TField& AddField(std::string name, TFieldType type, int size = 0);
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField& Fields(int i) const { return *fields_.at(static_cast<size_t>(i)); }
  TField* FindField(std::string_view name) const;    // without case
  TField& FieldByName(std::string_view name) const;  // throws EDatabaseError

  // --- open and close
  void CreateDataSet();  // opens with no rows
  void Close();          // discards the rows
  bool Active() const { return state_ != TDataSetState::Inactive; }
  TDataSetState State() const { return state_; }
  void EmptyDataSet();

  // --- cursor over the visible rows (index order, filter, master range)
  void First();
  void Last();
  void Next();
  void Prior();
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  bool IsEmpty() const { return RecordCount() == 0; }
  int RecordCount() const;
  int RecNo() const;  // 1-based; 0 when there is no current record
  void SetRecNo(int n);

  // --- editing
  void Edit();
  void Append();
  void Insert() { Append(); }
  void Post();
  void Cancel();
  void Delete();
  // Appends one complete row in field order (values converted), posts it and leaves it current.
  void AppendRecord(const std::vector<TFieldValue>& values);
  // Writes one field in every row of the table (filter and master range ignored) and keeps the
  // current record. Used for bulk recomputation where a walk over the index being written would
  // skip rows.
  void UpdateEveryRow(const TField& field, const std::function<TFieldValue(const TClientDataSet&, int)>& value);
  // Value of a field in a stored row (for UpdateEveryRow callbacks).
  const TFieldValue& RowValue(int row, int field) const {
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(field)];
  }

  int ChangeCount() const { return changeCount_; }
  void MergeChangeLog() { changeCount_ = 0; }

  // --- order
  // "Distance;State": ascending on each field in turn; ties keep insertion order. Empty: insertion
  // order.
  void SetIndexFieldNames(std::string_view names);
  const std::string& IndexFieldNames() const { return indexNames_; }
  void SetIndexCaseInsensitive(bool on);

  // --- filter
  // Grammar: conditions joined with "and"; a condition is Field=number or Field='text' (a quote
  // inside text is doubled). Throws EDatabaseError on a text that does not parse.
  void SetFilter(std::string_view text);
  const std::string& Filter() const { return filterText_; }
  void SetFiltered(bool on);
  bool Filtered() const { return filtered_; }
  void SetFilterCaseInsensitive(bool on);
  // Called for each row while Filtered; the dataset is positioned on the row being tested. Call
  // Refresh after changing what it tests.
  std::function<void(TClientDataSet&, bool& accept)> OnFilterRecord;
  // Re-applies order, filter and master range, staying on the current record when it is visible.
  void Refresh();

  // --- master/detail
  // Shows only the rows whose detailFields equal the master's current masterFields ("A;B").
  void SetMasterSource(TDataSource* master, std::string_view masterFields, std::string_view detailFields);
  TDataSource* MasterSource() const { return master_; }

  // --- search
  bool Locate(std::string_view fieldNames, const std::vector<TFieldValue>& values, TLocateOptions options = {});
  bool Locate(std::string_view fieldName, const TFieldValue& value, TLocateOptions options = {}) {
    return Locate(fieldName, std::vector<TFieldValue>{value}, options);
  }

  // --- bookmarks: a stable identity of the current row
  using TBookmark = int64_t;
  TBookmark GetBookmark() const;
  bool GotoBookmark(TBookmark b);

  // --- notifications
  void DisableControls() { ++disableCount_; }
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }

  // --- storage (datapacket_xml.cpp)
  // Replaces the rows with those of a data packet. Returns false and leaves the dataset untouched
  // when the text is a binary packet, does not parse, or a value does not fit a field.
  bool LoadFromXml(std::string_view packet);
  // A file that exists but does not load is remembered: SaveToFile never writes over it (the
  // rows it holds would be lost), until a later load of that file succeeds.
  bool LoadFromFile(const std::string& path);
  std::string SaveToXml() const;
  // Writes a new file and renames it into place; false when that fails (the reason in *error
  // when given) or the file is one that could not be loaded.
  bool SaveToFile(const std::string& path, std::string* error = nullptr) const;
  // Whether path is the file a load failed on, which SaveToFile keeps as it is.
  bool IsUnreadFile(const std::string& path) const;

  // Rows of the whole table in storage order (for saving and tests).
  int StoredRowCount() const { return static_cast<int>(rows_.size()); }
  const Row& StoredRow(int i) const { return rows_.at(static_cast<size_t>(i)); }
  // Swaps in a complete table built elsewhere (the loader); opens the dataset.
  void ReplaceRows(std::vector<Row> rows, int32_t nextAutoInc);
  int32_t NextAutoInc() const { return nextAutoInc_; }

private:
  friend class TField;
  friend class TDataSource;

  const TFieldValue& CurrentValue(int field) const;
  void WriteValue(int field, TFieldValue v);
  void RequireActive() const;
  void RequireBrowse();
  void CheckBrowseForMove();
  void EnsureView() const;
  void RebuildView() const;
  bool RowVisible(int row) const;
  bool MatchesMaster(int row) const;
  int CompareRows(int a, int b) const;
  void SetCurrentPos(int pos);
  const TFieldValue* MasterValue(size_t i) const;
  void Notify(const TField* field);
  // A scroll or refresh of the master (field null), or a change of one of its link fields.
  void MasterChanged(const TField* field);
  void AddSource(TDataSource* s);
  void RemoveSource(TDataSource* s);
  std::vector<int> ResolveFields(std::string_view names) const;

  std::string name_;
  std::string unreadFile_;  // the file a load failed on ("" when none)
  std::vector<std::unique_ptr<TField>> fields_;
  std::vector<Row> rows_;
  std::vector<TBookmark> rowIds_;  // parallel to rows_
  TBookmark nextRowId_ = 1;
  int32_t nextAutoInc_ = 1;
  int changeCount_ = 0;

  TDataSetState state_ = TDataSetState::Inactive;
  Row editBuffer_;
  int editRow_ = -1;  // stored row being edited; -1 while inserting

  // Current position: the stored row and its place in the view (kept by EnsureView).
  mutable int curRow_ = -1;
  mutable int curPos_ = -1;
  bool bof_ = true;
  bool eof_ = true;

  mutable std::vector<int> view_;
  mutable bool viewDirty_ = true;
  // While a filter callback runs, the row being tested stands in for the current one.
  mutable int probeRow_ = -1;

  std::string indexNames_;
  std::vector<int> indexFields_;
  bool indexCaseInsensitive_ = false;

  std::string filterText_;
  std::unique_ptr<TFilterExpression> filterExpr_;
  bool filtered_ = false;
  bool filterCaseInsensitive_ = false;

  TDataSource* master_ = nullptr;
  std::string masterFieldNames_;  // in the master, resolved when used
  std::vector<int> detailFields_;
  std::vector<TFieldValue> shownRange_;  // the master's link values the detail last followed
  bool rangeShown_ = false;

  std::vector<TDataSource*> sources_;
  int disableCount_ = 0;
  bool pendingNotify_ = false;
};

}  // namespace base
