#pragma once
// The data-aware lookup list: a drop-down list of a dataset's rows (the list source), each shown
// by one or more fields ("Name;State") and known by its key field. Choosing a row stores its key
// into a field of another dataset's current row (the data source), leaving that row in edit mode,
// and makes the chosen row the list dataset's current one. The list is read again whenever the list
// source reports a refresh, such as being switched on again after a filter change. With a data
// source the list shows the row whose key the data field holds, and follows that field when the
// data row moves or is edited elsewhere. Several lists may watch the same sources.
#include <string>
#include <vector>

#include "base/client_dataset.h"
#include "win/combo_box.h"

class TDBLookupComboBox : public TCustomComboBox {
public:
  explicit TDBLookupComboBox(TComponent* AOwner);
  ~TDBLookupComboBox() override;

  base::TDataSource* ListSource() const { return FListSource; }
  void SetListSource(base::TDataSource* Value);
  const std::string& KeyField() const { return FKeyField; }
  void SetKeyField(const std::string& Value);
  const std::string& ListField() const { return FListField; }
  void SetListField(const std::string& Value);
  base::TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(base::TDataSource* Value);
  const std::string& DataField() const { return FDataField; }
  void SetDataField(const std::string& Value);
  int DropDownRows() const { return DropDownCount(); }
  void SetDropDownRows(int Value) { SetDropDownCount(Value); }

  // The key of the shown row ("" for none).
  std::string KeyValue() const;
  // Shows the row with this key (none when no row has it); stores nothing.
  void SetKeyValue(const std::string& Key);
  // Reads the list source's rows again.
  void ListChanged();

protected:
  void Select() override;

private:
  void StoreKey(const std::string& Key);
  // The list source's fields a row shows, in the order of ListField (KeyField without one).
  std::vector<base::TField*> ListFields(base::TClientDataSet& Data) const;
  // A row's text: its non-empty values of Fields, joined by ", ".
  static std::string RowText(const std::vector<base::TField*>& Fields);
  // The data field of the data source's current row, or null without one.
  base::TField* DataFieldOfRow() const;
  // Shows the key the data field holds (nothing changes without a data field).
  void FollowDataField();

  base::TDataSource* FListSource = nullptr;
  base::TDataSource* FDataSource = nullptr;
  std::string FKeyField;
  std::string FListField;
  std::string FDataField;
  std::vector<std::string> FKeys;  // the key of each item, in item order
  base::TDataSource::TDataLink FListLink;
  base::TDataSource::TDataLink FDataLink;
  bool FReading = false;
};
