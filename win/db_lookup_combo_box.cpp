#include "win/db_lookup_combo_box.h"

#include "base/string_list.h"

using base::TClientDataSet;

TDBLookupComboBox::TDBLookupComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
  SetStyle(TComboBoxStyle::csDropDownList);
}

TDBLookupComboBox::~TDBLookupComboBox() = default;

void TDBLookupComboBox::SetListSource(base::TDataSource* Value) {
  if (FListSource == Value) return;
  FListLink.Reset();
  FListSource = Value;
  if (FListSource)
    FListLink = FListSource->AddDataLink([this](base::TDataSource&, const base::TField* Field) {
      // A scroll or a refresh (not a field edit) may have changed which rows are visible.
      if (!Field) ListChanged();
    });
  ListChanged();
}

void TDBLookupComboBox::SetDataSource(base::TDataSource* Value) {
  if (FDataSource == Value) return;
  FDataLink.Reset();
  FDataSource = Value;
  if (FDataSource)
    FDataLink = FDataSource->AddDataLink([this](base::TDataSource&, const base::TField* Field) {
      // The data row moved, was refreshed, or its key field was edited elsewhere.
      if (!Field || Field->FieldName() == FDataField) FollowDataField();
    });
  FollowDataField();
}

void TDBLookupComboBox::SetDataField(const std::string& Value) {
  FDataField = Value;
  FollowDataField();
}

base::TField* TDBLookupComboBox::DataFieldOfRow() const {
  TClientDataSet* target = FDataSource && FDataSource->Enabled() ? FDataSource->DataSet() : nullptr;
  if (!target || !target->Active() || FDataField.empty() || target->IsEmpty()) return nullptr;
  return target->FindField(FDataField);
}

void TDBLookupComboBox::FollowDataField() {
  if (FReading) return;
  if (base::TField* field = DataFieldOfRow()) SetKeyValue(field->AsString());
}

void TDBLookupComboBox::SetKeyField(const std::string& Value) {
  FKeyField = Value;
  ListChanged();
}

void TDBLookupComboBox::SetListField(const std::string& Value) {
  FListField = Value;
  ListChanged();
}

std::vector<base::TField*> TDBLookupComboBox::ListFields(TClientDataSet& Data) const {
  base::TStringList names;
  names.SetDelimiter(';');
  names.SetStrictDelimiter(true);
  names.SetDelimitedText(FListField.empty() ? FKeyField : FListField);
  std::vector<base::TField*> fields;
  for (const auto& name : names)
    if (base::TField* field = Data.FindField(name.S)) fields.push_back(field);
  return fields;
}

std::string TDBLookupComboBox::RowText(const std::vector<base::TField*>& Fields) {
  std::string text;
  for (base::TField* field : Fields) {
    std::string value = field->AsString();
    if (value.empty()) continue;
    if (!text.empty()) text += ", ";
    text += value;
  }
  return text;
}

void TDBLookupComboBox::ListChanged() {
  if (FReading) return;
  // A row being edited or appended is left alone (walking the table would post it half-filled);
  // its post or cancel tells the list again.
  TClientDataSet* editing = FListSource ? FListSource->DataSet() : nullptr;
  if (editing && editing->Active() && editing->State() != base::TDataSetState::Browse) return;
  FReading = true;
  std::string shown = KeyValue();
  FKeys.clear();
  base::TStringList rows;
  TClientDataSet* data = FListSource && FListSource->Enabled() ? FListSource->DataSet() : nullptr;
  if (data && data->Active() && data->FindField(FKeyField)) {
    try {
      TClientDataSet::TBookmark current = data->GetBookmark();
      data->DisableControls();
      // The fields are looked up once for the whole walk: the list is read again at every scroll
      // of its table, and the main window's start scrolls the image table several times.
      const std::vector<base::TField*> shownFields = ListFields(*data);
      base::TField& keyField = data->FieldByName(FKeyField);
      for (data->First(); !data->Eof(); data->Next()) {
        rows.Add(RowText(shownFields));
        FKeys.push_back(keyField.AsString());
      }
      data->GotoBookmark(current);
      data->EnableControls();
    } catch (const base::EDatabaseError&) {
      data->EnableControls();
      rows.Clear();
      FKeys.clear();
    }
  }
  // The same rows again (a scroll of the list's table) leave the window's list alone.
  bool same = rows.Count() == Items().Count();
  for (int i = 0; same && i < rows.Count(); ++i) same = rows[i] == Items()[i];
  if (!same) Items().Assign(rows);
  if (base::TField* field = DataFieldOfRow()) shown = field->AsString();
  SetKeyValue(shown);
  FReading = false;
}

std::string TDBLookupComboBox::KeyValue() const {
  int index = ItemIndex();
  return index >= 0 && index < static_cast<int>(FKeys.size()) ? FKeys[static_cast<size_t>(index)] : std::string();
}

void TDBLookupComboBox::SetKeyValue(const std::string& Key) {
  int found = -1;
  for (size_t i = 0; i < FKeys.size() && !Key.empty(); ++i)
    if (FKeys[i] == Key) found = static_cast<int>(i);
  SetItemIndex(found);
}

void TDBLookupComboBox::Select() {
  std::string key = KeyValue();
  if (!key.empty()) StoreKey(key);
  TCustomComboBox::Select();
}

void TDBLookupComboBox::StoreKey(const std::string& key) {
  TClientDataSet* list = FListSource ? FListSource->DataSet() : nullptr;
  if (list && list->Active()) {
    FReading = true;
    try {
      list->Locate(FKeyField, base::TFieldValue{key});
    } catch (const base::EDatabaseError&) {
    }
    FReading = false;
  }
  TClientDataSet* target = FDataSource ? FDataSource->DataSet() : nullptr;
  if (!target || !target->Active() || FDataField.empty()) return;
  base::TField* field = target->FindField(FDataField);
  if (!field) return;
  if (target->State() == base::TDataSetState::Browse) {
    if (target->IsEmpty())
      target->Append();
    else
      target->Edit();
  }
  field->SetAsString(key);
}
