// Panecast.ocx under Wine: the server counts, the type library, registration and the label
// control in the project's container.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/com/com_headers.h"

#include "activex/Panecast_h.h"
#include "tests/activex/ole_container_win.h"
#include "tests/support/run_program_win.h"
#include "tests/support/test_paths.h"
#include "win/com/com_object.h"
#include "win/wide.h"

using testsupport::CallMethod;
using testsupport::GetProperty;
using testsupport::PutProperty;
using testsupport::TOleContainer;
using win::com::TComPtr;

namespace {

// Builds the full path of the control's module and turns every forward slash into a backslash, so
// a path such as "out/activex/Panecast.ocx" becomes "out\activex\Panecast.ocx". That is the form
// compared against the InprocServer32 value and handed to regsvr32 and LoadTypeLibEx.
std::wstring OcxPath() {
  std::wstring path = win::Wide(testsupport::BuildPath("activex/Panecast.ocx"));
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

// StringFromGUID2 writes the braced form, which is 38 characters plus the terminator, so 40 is
// enough. Registry keys under CLSID and TypeLib use this same form.
std::wstring GuidText(REFGUID Guid) {
  wchar_t text[40] = {};
  StringFromGUID2(Guid, text, 40);
  return text;
}

// The default value (or the named value) of an HKCR key; "<missing>" when absent.
std::wstring ClassesValue(const std::wstring& Key, const wchar_t* Name = nullptr) {
  // The size is given in bytes and is one character short of the buffer. Because the buffer starts
  // zeroed, the last character stays a terminator even when the value fills the rest.
  wchar_t buffer[1024] = {};
  DWORD size = sizeof(buffer) - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CLASSES_ROOT, Key.c_str(), Name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
    return L"<missing>";
  return buffer;
}

// Only checks that the key can be opened for reading; the handle is closed right away, and any
// failure counts as absent.
bool ClassesKeyExists(const std::wstring& Key) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, Key.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Quotes the module path so it stays one argument even if it holds spaces. Switches such as "/u
// /s" go before it, and callers treat a result of 0 as success.
DWORD RunRegsvr32(const std::wstring& Args) {
  return testsupport::RunProgram(L"regsvr32.exe " + Args + L" \"" + OcxPath() + L"\"");
}

// The library itself, loaded into the test process (COM loads the same module).
struct TLibrary {
  // Loading a path that is already loaded returns the same module with a higher reference count.
  // The environment's copy and each test's copy therefore share one module and one set of server
  // counters. Module stays null when loading fails.
  HMODULE Module = LoadLibraryW(OcxPath().c_str());
  ~TLibrary() {
    if (Module) FreeLibrary(Module);
  }
  template <class F>
  F Entry(const char* Name) const {
    // GetProcAddress yields a generic procedure pointer, which is cast through void* to the
    // requested function type. A missing export gives a null pointer, so callers must check it
    // before calling.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(Module, Name)));
  }
};

using TCanUnload = HRESULT(STDAPICALLTYPE*)();
using TGetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
using TRegister = HRESULT(STDAPICALLTYPE*)();

class PanecastEnvironment : public ::testing::Environment {
public:
  // OLE is initialised before the asserts, so TearDown's OleUninitialize is balanced even when
  // loading fails. A failed ASSERT only ends SetUp early.
  void SetUp() override {
    OleInitialize(nullptr);
    ASSERT_TRUE(library_.Module) << "cannot load Panecast.ocx";
    // Registers the classes in-process for the whole run. Later tests depend on this for
    // CLSIDFromProgID and CoCreateInstance, and the registration test re-registers at its end to
    // restore this state.
    ASSERT_EQ(S_OK, library_.Entry<TRegister>("DllRegisterServer")());
  }
  void TearDown() override {
    // Unregistering runs before the module is freed, because library_ is destroyed only after
    // TearDown returns.
    library_.Entry<TRegister>("DllUnregisterServer")();
    OleUninitialize();
  }

private:
  // Keeps the module loaded from SetUp until the environment is destroyed, so tests never see it
  // unloaded between cases.
  TLibrary library_;
};

// Runs during static initialisation, before RUN_ALL_TESTS. gtest takes ownership of the
// environment object.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PanecastEnvironment);

}  // namespace

// Runs first: no other test has created windows of the library yet.
TEST(PanecastServer, CanUnloadOnlyWithoutObjectsAndLocks) {
  TLibrary lib;
  auto canUnload = lib.Entry<TCanUnload>("DllCanUnloadNow");
  auto getClassObject = lib.Entry<TGetClassObject>("DllGetClassObject");
  ASSERT_TRUE(canUnload && getClassObject);
  // With no objects and no locks, the server reports that it may unload.
  EXPECT_EQ(S_OK, canUnload());

  TComPtr<IClassFactory> factory;
  ASSERT_EQ(S_OK, getClassObject(CLSID_LabelX, IID_IClassFactory, factory.PutVoid()));
  ASSERT_EQ(S_OK, factory->LockServer(TRUE));
  // Releasing the factory leaves only the lock, so the next S_FALSE can come only from LockServer.
  factory.Reset();
  EXPECT_EQ(S_FALSE, canUnload()) << "a lock is held";

  ASSERT_EQ(S_OK, getClassObject(CLSID_LabelX, IID_IClassFactory, factory.PutVoid()));
  TComPtr<IUnknown> label;
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, label.PutVoid()));
  // The lock is dropped while the object is still alive, so the following S_FALSE is due to the
  // object alone. Releasing the object then returns the answer to S_OK.
  factory->LockServer(FALSE);
  factory.Reset();
  EXPECT_EQ(S_FALSE, canUnload()) << "an object lives";
  label.Reset();
  EXPECT_EQ(S_OK, canUnload());

  TComPtr<IClassFactory> none;
  // IID_IUnknown stands in for a class id the server does not serve, which must be refused with
  // CLASS_E_CLASSNOTAVAILABLE.
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, getClassObject(IID_IUnknown, IID_IClassFactory, none.PutVoid()));
}

TEST(PanecastTypeLibrary, TypesMembersAndStdoleReferences) {
  TComPtr<ITypeLib> lib;
  // REGKIND_NONE reads the type library straight from the module file without registering it.
  ASSERT_EQ(S_OK, LoadTypeLibEx(OcxPath().c_str(), REGKIND_NONE, lib.Put()));
  TLIBATTR* libAttr = nullptr;
  ASSERT_EQ(S_OK, lib->GetLibAttr(&libAttr));
  EXPECT_TRUE(IsEqualGUID(libAttr->guid, LIBID_Panecast));
  EXPECT_EQ(1, libAttr->wMajorVerNum);
  EXPECT_EQ(0, libAttr->wMinorVerNum);
  EXPECT_EQ(0x409u, libAttr->lcid);
  EXPECT_TRUE(libAttr->wLibFlags & LIBFLAG_FCONTROL);
  lib->ReleaseTLibAttr(libAttr);
  // The table below lists 6 interface and coclass entries plus 9 enumerations, which is 15 types.
  EXPECT_EQ(15u, lib->GetTypeInfoCount());

  const struct {
    GUID Guid;
    const wchar_t* Name;
    TYPEKIND Kind;
    WORD Flags;
    const wchar_t* Help;
  } types[] = {
      {IID_IFormX, L"IFormX", TKIND_DISPATCH, TYPEFLAG_FDUAL, L"Dispatch interface for FormX Control"},
      {DIID_IFormXEvents, L"IFormXEvents", TKIND_DISPATCH, 0, L"Events interface for FormX Control"},
      {CLSID_FormX, L"FormX", TKIND_COCLASS, TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL, L"FormX Control"},
      {IID_ILabelX, L"ILabelX", TKIND_DISPATCH, TYPEFLAG_FDUAL, L"Dispatch interface for LabelX Control"},
      {DIID_ILabelXEvents, L"ILabelXEvents", TKIND_DISPATCH, 0, L"Events interface for LabelX Control"},
      {CLSID_LabelX, L"LabelX", TKIND_COCLASS, TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL, L"LabelX Control"},
      {{0xA4169BA4, 0x07E8, 0x4D93, {0xB0, 0xDB, 0xB5, 0x52, 0xCF, 0xA1, 0x86, 0xA5}},
       L"TxPanecastBorderStyle",
       TKIND_ENUM,
       0,
       nullptr},
      {{0x8B135862, 0xEA9E, 0x42FD, {0xAB, 0x61, 0xA6, 0xBE, 0x19, 0x99, 0x19, 0xC9}},
       L"TxPrintScale",
       TKIND_ENUM,
       0,
       nullptr},
      {{0x943E45E7, 0x72CF, 0x4F34, {0x98, 0xE3, 0x29, 0x82, 0x0A, 0x18, 0xD5, 0x8E}},
       L"TxMouseButton",
       TKIND_ENUM,
       0,
       nullptr},
      {{0xB4D6561B, 0xE634, 0x44EC, {0x98, 0x5D, 0xFB, 0xB1, 0x50, 0x29, 0x51, 0xC8}},
       L"TxPopupMode",
       TKIND_ENUM,
       0,
       nullptr},
      {{0x83B0CB72, 0xE425, 0x4C97, {0xB4, 0x27, 0x3B, 0x53, 0xC2, 0x47, 0x03, 0x4D}},
       L"TxEllipsisPosition",
       TKIND_ENUM,
       0,
       nullptr},
      {{0xDC240B41, 0x43B8, 0x486B, {0x86, 0x31, 0x06, 0x99, 0xCF, 0xB9, 0x72, 0x9E}},
       L"TxAlignment",
       TKIND_ENUM,
       0,
       nullptr},
      {{0xED89F25F, 0x1CEF, 0x46FE, {0xA4, 0x63, 0x2C, 0x8F, 0xED, 0x78, 0x90, 0x77}},
       L"TxDragMode",
       TKIND_ENUM,
       0,
       nullptr},
      {{0xA00EC994, 0x909E, 0x4928, {0x99, 0x97, 0xC1, 0xE7, 0xA7, 0x1D, 0x81, 0x8F}},
       L"TxTextLayout",
       TKIND_ENUM,
       0,
       nullptr},
      {{0x2BA88D2F, 0x3480, 0x4B63, {0xB9, 0x2E, 0x0D, 0xF4, 0xDD, 0x00, 0x85, 0xA3}},
       L"TxBevelKind",
       TKIND_ENUM,
       0,
       nullptr},
  };
  for (const auto& t : types) {
    SCOPED_TRACE(t.Name);
    TComPtr<ITypeInfo> info;
    ASSERT_EQ(S_OK, lib->GetTypeInfoOfGuid(t.Guid, info.Put()));
    BSTR name = nullptr, help = nullptr;
    info->GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr);
    EXPECT_STREQ(t.Name, name);
    // A null help string is compared as empty, so the enumerations, whose expected help is null,
    // pass when the library has none.
    EXPECT_STREQ(t.Help ? t.Help : L"", help ? help : L"");
    SysFreeString(name);
    SysFreeString(help);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(S_OK, info->GetTypeAttr(&attr));
    EXPECT_EQ(t.Kind, attr->typekind);
    // Masking with the expected flags checks only that those bits are set, and further flags are
    // allowed. An entry with Flags 0 always passes this check.
    EXPECT_EQ(t.Flags, attr->wTypeFlags & t.Flags);
    info->ReleaseTypeAttr(attr);
  }

  // Members by name: dispatch id, access and the hidden flag, looked up on the dispatch view.
  const struct {
    GUID Interface;
    const wchar_t* Name;
    DISPID Id;
    INVOKEKIND Kind;
    bool Hidden;
  } members[] = {
      {IID_IFormX, L"Visible", 201, INVOKE_PROPERTYPUT, true},
      {IID_IFormX, L"AxBorderStyle", 204, INVOKE_PROPERTYGET, false},
      {IID_IFormX, L"Caption", DISPID_CAPTION, INVOKE_PROPERTYGET, false},
      {IID_IFormX, L"Color", DISPID_BACKCOLOR, INVOKE_PROPERTYPUT, false},
      {IID_IFormX, L"Font", DISPID_FONT, INVOKE_PROPERTYPUTREF, false},
      {IID_IFormX, L"Active", 209, INVOKE_PROPERTYGET, true},
      {IID_IFormX, L"Enabled", DISPID_ENABLED, INVOKE_PROPERTYGET, true},
      {IID_IFormX, L"ParentCustomHint", 227, INVOKE_PROPERTYPUT, false},
      {DIID_IFormXEvents, L"OnKeyPress", 207, INVOKE_FUNC, false},
      {DIID_IFormXEvents, L"OnSizeBtn", 212, INVOKE_FUNC, false},
      {IID_ILabelX, L"Paint", 201, INVOKE_FUNC, false},
      {IID_ILabelX, L"GapWidth", 207, INVOKE_PROPERTYGET, true},
      {IID_ILabelX, L"EllipsisPosition", 209, INVOKE_PROPERTYPUT, true},
      {IID_ILabelX, L"Enabled", DISPID_ENABLED, INVOKE_PROPERTYPUT, false},
      {IID_ILabelX, L"Font", DISPID_FONT, INVOKE_PROPERTYPUTREF, false},
      {IID_ILabelX, L"ClipRegion", 227, INVOKE_PROPERTYGET, true},
      {IID_ILabelX, L"Caption", DISPID_CAPTION, INVOKE_PROPERTYPUT, false},
      {IID_ILabelX, L"Color", DISPID_BACKCOLOR, INVOKE_PROPERTYGET, false},
      {IID_ILabelX, L"UseRightToLeftScrollBar", 253, INVOKE_FUNC, false},
      {IID_ILabelX, L"ExplicitHeight", 257, INVOKE_PROPERTYGET, true},
      {IID_ILabelX, L"SetSubComponent", 260, INVOKE_FUNC, false},
      {DIID_ILabelXEvents, L"OnChange", 201, INVOKE_FUNC, false},
      {DIID_ILabelXEvents, L"OnResize", 206, INVOKE_FUNC, false},
  };
  for (const auto& m : members) {
    SCOPED_TRACE(m.Name);
    TComPtr<ITypeInfo> info;
    // For the dual interfaces this returns the dispatch view (TKIND_DISPATCH in the table above),
    // whose member ids are those a client passes to Invoke.
    ASSERT_EQ(S_OK, lib->GetTypeInfoOfGuid(m.Interface, info.Put()));
    LPOLESTR name = const_cast<LPOLESTR>(m.Name);
    MEMBERID id = 0;
    // Only the first element of the name array is looked up, which maps the member name to its
    // dispatch id.
    ASSERT_EQ(S_OK, info->GetIDsOfNames(&name, 1, &id));
    EXPECT_EQ(m.Id, id);
    TYPEATTR* attr = nullptr;
    info->GetTypeAttr(&attr);
    bool found = false;
    // Property get, put and putref share one id as separate function descriptions, so the scan has
    // to match both the id and the invoke kind. For example, Font is checked on its putref entry.
    for (UINT i = 0; i < attr->cFuncs; ++i) {
      FUNCDESC* func = nullptr;
      info->GetFuncDesc(i, &func);
      if (func->memid == m.Id && func->invkind == m.Kind) {
        found = true;
        EXPECT_EQ(m.Hidden, (func->wFuncFlags & FUNCFLAG_FHIDDEN) != 0);
      }
      info->ReleaseFuncDesc(func);
    }
    info->ReleaseTypeAttr(attr);
    EXPECT_TRUE(found);
  }

  // Enumeration values, 32-bit and from 0; TxMouseButton exists though no member uses it.
  const struct {
    const wchar_t* Enum;
    const wchar_t* Name;
    int Value;
  } values[] = {{L"TxPanecastBorderStyle", L"afbRaised", 3},
                {L"TxPrintScale", L"poPrintToFit", 2},
                {L"TxMouseButton", L"mbMiddle", 2},
                {L"TxPopupMode", L"pmNone", 0},
                {L"TxEllipsisPosition", L"epEndEllipsis", 2},
                {L"TxAlignment", L"taCenter", 2},
                {L"TxDragMode", L"dmAutomatic", 1},
                {L"TxTextLayout", L"tlBottom", 2},
                {L"TxBevelKind", L"bkFlat", 3}};
  for (const auto& v : values) {
    SCOPED_TRACE(v.Name);
    TComPtr<ITypeInfo> info;
    // found goes in as the capacity of ids (4) and comes back as the number of matches. Exactly
    // one match means the enumeration name is unique in the library.
    MEMBERID ids[4];
    USHORT found = 4;
    ASSERT_EQ(S_OK,
              lib->FindName(const_cast<LPOLESTR>(v.Enum), 0, reinterpret_cast<ITypeInfo**>(info.Put()), ids, &found));
    ASSERT_EQ(1, found);
    TYPEATTR* attr = nullptr;
    info->GetTypeAttr(&attr);
    bool seen = false;
    // Enumerators are variable descriptions of constant kind. Each one's name is fetched through
    // its member id and compared with the expected name.
    for (UINT i = 0; i < attr->cVars; ++i) {
      VARDESC* var = nullptr;
      info->GetVarDesc(i, &var);
      BSTR name = nullptr;
      info->GetDocumentation(var->memid, &name, nullptr, nullptr, nullptr);
      if (name && wcscmp(name, v.Name) == 0) {
        seen = true;
        EXPECT_EQ(VT_I4, V_VT(var->lpvarValue));
        EXPECT_EQ(v.Value, V_I4(var->lpvarValue));
      }
      SysFreeString(name);
      info->ReleaseVarDesc(var);
    }
    info->ReleaseTypeAttr(attr);
    EXPECT_TRUE(seen);
  }

  // Each coclass: its interface as default, its events interface as default source.
  const struct {
    GUID Class, Default, Source;
  } classes[] = {{CLSID_FormX, IID_IFormX, DIID_IFormXEvents}, {CLSID_LabelX, IID_ILabelX, DIID_ILabelXEvents}};
  for (const auto& c : classes) {
    TComPtr<ITypeInfo> info;
    ASSERT_EQ(S_OK, lib->GetTypeInfoOfGuid(c.Class, info.Put()));
    bool sawDefault = false, sawSource = false;
    // Only implemented types 0 and 1 are read, which are expected to be the default interface and
    // the default source.
    for (UINT i = 0; i < 2; ++i) {
      INT flags = 0;
      HREFTYPE ref = 0;
      ASSERT_EQ(S_OK, info->GetImplTypeFlags(i, &flags));
      info->GetRefTypeOfImplType(i, &ref);
      TComPtr<ITypeInfo> impl;
      info->GetRefTypeInfo(ref, impl.Put());
      TYPEATTR* attr = nullptr;
      impl->GetTypeAttr(&attr);
      // The flags are compared exactly, so the default source interface (default plus source)
      // never counts as the plain default.
      if (flags == IMPLTYPEFLAG_FDEFAULT) sawDefault = IsEqualGUID(attr->guid, c.Default);
      if (flags == (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) sawSource = IsEqualGUID(attr->guid, c.Source);
      impl->ReleaseTypeAttr(attr);
    }
    EXPECT_TRUE(sawDefault && sawSource);
  }

  // OLE_COLOR and the font refer to stdole, not to a plain integer or a copy in this library.
  TComPtr<ITypeInfo> dispatchInfo, label;
  ASSERT_EQ(S_OK, lib->GetTypeInfoOfGuid(IID_ILabelX, dispatchInfo.Put()));
  HREFTYPE vtable = 0;
  // Index -1 on a dual dispatch interface gives the vtable interface. Its put functions carry
  // typed parameters, whereas the dispatch view may describe them only through VARIANTs.
  ASSERT_EQ(S_OK, dispatchInfo->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtable));
  ASSERT_EQ(S_OK, dispatchInfo->GetRefTypeInfo(vtable, label.Put()));
  const struct {
    DISPID Id;
    const wchar_t* Type;
  } refs[] = {{DISPID_BACKCOLOR, L"OLE_COLOR"}, {DISPID_FONT, L"Font"}};
  for (const auto& r : refs) {
    SCOPED_TRACE(r.Type);
    TYPEATTR* attr = nullptr;
    label->GetTypeAttr(&attr);
    bool checked = false;
    for (UINT i = 0; i < attr->cFuncs && !checked; ++i) {
      FUNCDESC* func = nullptr;
      label->GetFuncDesc(i, &func);
      if (func->memid == r.Id && func->invkind == INVOKE_PROPERTYPUT) {
        // The first parameter of the put function carries the property type. Pointer levels are
        // peeled off, since a putref Font arrives as a pointer to the font interface.
        TYPEDESC* td = &func->lprgelemdescParam[0].tdesc;
        while (td->vt == VT_PTR) td = td->lptdesc;
        ASSERT_EQ(VT_USERDEFINED, td->vt);
        TComPtr<ITypeInfo> refInfo;
        ASSERT_EQ(S_OK, label->GetRefTypeInfo(td->hreftype, refInfo.Put()));
        TComPtr<ITypeLib> owner;
        UINT index = 0;
        refInfo->GetContainingTypeLib(owner.Put(), &index);
        BSTR ownerName = nullptr, typeName = nullptr;
        // Index -1 asks for the library's own name, as opposed to a type inside it.
        owner->GetDocumentation(-1, &ownerName, nullptr, nullptr, nullptr);
        refInfo->GetDocumentation(MEMBERID_NIL, &typeName, nullptr, nullptr, nullptr);
        EXPECT_STREQ(L"stdole", ownerName);
        // stdole describes the font both as the Font dispinterface and as IFontDisp, so a
        // reference to either one is accepted.
        EXPECT_TRUE(wcscmp(typeName, r.Type) == 0 || (r.Id == DISPID_FONT && wcscmp(typeName, L"IFontDisp") == 0))
            << win::Utf8(typeName);
        SysFreeString(ownerName);
        SysFreeString(typeName);
        checked = true;
      }
      label->ReleaseFuncDesc(func);
    }
    label->ReleaseTypeAttr(attr);
    EXPECT_TRUE(checked);
  }
}

TEST(PanecastRegistration, Regsvr32WritesAndRemovesOnlyItsKeys) {
  const struct {
    CLSID Clsid;
    const wchar_t* ProgId;
    const wchar_t* Name;
    const wchar_t* MiscStatus;
    const wchar_t* Bitmap;
  } classes[] = {{CLSID_FormX, L"Panecast.FormX", L"FormX Control", L"205201", L",1"},
                 {CLSID_LabelX, L"Panecast.LabelX", L"LabelX Control", L"131473", L",2"}};
  // Key of the type library's registration, used to check that unregistering removes it.
  const std::wstring libKey = L"TypeLib\\" + GuidText(LIBID_Panecast);

  // The environment has already registered the classes, so unregistering first proves /u removes
  // the CLSID, ProgID and TypeLib keys before the same keys are written again.
  ASSERT_EQ(0u, RunRegsvr32(L"/u /s"));
  for (const auto& c : classes) {
    EXPECT_FALSE(ClassesKeyExists(L"CLSID\\" + GuidText(c.Clsid)));
    EXPECT_FALSE(ClassesKeyExists(c.ProgId));
  }
  EXPECT_FALSE(ClassesKeyExists(libKey));

  ASSERT_EQ(0u, RunRegsvr32(L"/s"));
  for (const auto& c : classes) {
    SCOPED_TRACE(win::Utf8(c.ProgId));
    const std::wstring clsid = GuidText(c.Clsid);
    const std::wstring key = L"CLSID\\" + clsid;
    std::wstring server = ClassesValue(key + L"\\InprocServer32");
    // The server value must name a file that exists, because the ToolboxBitmap32 value below is
    // built from it.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(server.c_str())) << win::Utf8(server);
    const struct {
      std::wstring Key;
      const wchar_t* Name;
      std::wstring Value;
    } expected[] = {
        {key, nullptr, c.Name},
        {key + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {key + L"\\Control", nullptr, L""},
        {key + L"\\MiscStatus", nullptr, c.MiscStatus},
        {key + L"\\ToolboxBitmap32", nullptr, server + c.Bitmap},
        {key + L"\\TypeLib", nullptr, GuidText(LIBID_Panecast)},
        {key + L"\\Version", nullptr, L"1.0"},
        {key + L"\\ProgID", nullptr, c.ProgId},
        {std::wstring(c.ProgId) + L"\\CLSID", nullptr, clsid},
    };
    for (const auto& e : expected) EXPECT_EQ(e.Value, ClassesValue(e.Key, e.Name)) << win::Utf8(e.Key);
    CLSID fromProgId{};
    EXPECT_EQ(S_OK, CLSIDFromProgID(c.ProgId, &fromProgId));
    EXPECT_TRUE(IsEqualCLSID(c.Clsid, fromProgId));
  }
  BSTR libPath = nullptr;
  // Confirms that version 1.0 with locale 0x409 of the type library is registered. Only success is
  // checked, and the path is discarded.
  EXPECT_EQ(S_OK, QueryPathOfRegTypeLib(LIBID_Panecast, 1, 0, 0x409, &libPath));
  SysFreeString(libPath);

  // A ProgID taken over by another class is left to that class.
  const std::wstring key = L"CLSID\\" + GuidText(CLSID_LabelX);
  HKEY progKey = nullptr;
  // Points the LabelX ProgID at a different class id (IID_IUnknown's text) to imitate another
  // class having taken it over.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, L"Panecast.LabelX\\CLSID", 0, nullptr, 0, KEY_WRITE,
                                           nullptr, &progKey, nullptr));
  const std::wstring other = GuidText(IID_IUnknown);
  RegSetValueExW(progKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(other.c_str()),
                 static_cast<DWORD>((other.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(progKey);
  // Unregistering must still remove the LabelX CLSID key and the FormX ProgID, while the LabelX
  // ProgID, which now names another class, is left untouched.
  ASSERT_EQ(0u, RunRegsvr32(L"/u /s"));
  EXPECT_FALSE(ClassesKeyExists(key));
  EXPECT_FALSE(ClassesKeyExists(L"Panecast.FormX"));
  EXPECT_EQ(other, ClassesValue(L"Panecast.LabelX\\CLSID"));
  // Removes the foreign ProgID and registers again, so the tests that follow find both classes
  // registered as the environment left them.
  RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Panecast.LabelX");
  ASSERT_EQ(0u, RunRegsvr32(L"/s"));
}

TEST(PanecastServer, ProgIdAndClassInfoNameTheEventsInterface) {
  const struct {
    const wchar_t* ProgId;
    CLSID Clsid;
    IID Dual;
    IID Events;
    DWORD MiscStatus;
  } classes[] = {{L"Panecast.FormX", CLSID_FormX, IID_IFormX, DIID_IFormXEvents, 0x32191u},
                 {L"Panecast.LabelX", CLSID_LabelX, IID_ILabelX, DIID_ILabelXEvents, 0x20191u}};
  for (const auto& c : classes) {
    SCOPED_TRACE(win::Utf8(c.ProgId));
    TComPtr<IUnknown> control;
    CLSID clsid{};
    ASSERT_EQ(S_OK, CLSIDFromProgID(c.ProgId, &clsid));
    ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, control.PutVoid()));
    // As gives a null pointer when the control does not answer the interface, which is why the
    // pointer is asserted before use.
    TComPtr<IProvideClassInfo2> info = control.As<IProvideClassInfo2>(IID_IProvideClassInfo2);
    ASSERT_TRUE(info);
    GUID source{};
    // The default source interface id is what a container advises its sink on. It must be the
    // events dispinterface, not the dual interface.
    ASSERT_EQ(S_OK, info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source));
    EXPECT_TRUE(IsEqualGUID(c.Events, source));
    TComPtr<ITypeInfo> coclass;
    ASSERT_EQ(S_OK, info->GetClassInfo(coclass.Put()));
    TYPEATTR* attr = nullptr;
    coclass->GetTypeAttr(&attr);
    EXPECT_TRUE(IsEqualGUID(c.Clsid, attr->guid));
    coclass->ReleaseTypeAttr(attr);
    // The default interface answers IDispatch, and no page is offered for the "Properties" verb.
    EXPECT_TRUE(control.As<IUnknown>(c.Dual));
    EXPECT_TRUE(control.As<IDispatch>(IID_IDispatch));
    TComPtr<ISpecifyPropertyPages> pages = control.As<ISpecifyPropertyPages>(IID_ISpecifyPropertyPages);
    CAUUID list{};
    // An empty page list has cElems 0, so there is nothing to free.
    ASSERT_EQ(S_OK, pages->GetPages(&list));
    EXPECT_EQ(0u, list.cElems);
    TComPtr<IOleObject> ole = control.As<IOleObject>(IID_IOleObject);
    DWORD misc = 0;
    ole->GetMiscStatus(DVASPECT_CONTENT, &misc);
    // The value returned by GetMiscStatus must match the one written to the registry by regsvr32
    // (see the decimal strings in the registration test).
    EXPECT_EQ(c.MiscStatus, misc);
    TComPtr<IEnumOLEVERB> verbs;
    ASSERT_EQ(S_OK, ole->EnumVerbs(verbs.Put()));
    OLEVERB verb{};
    ULONG fetched = 0;
    // Exactly one verb is expected: the first Next returns the Properties verb, and the second
    // returns S_FALSE.
    ASSERT_EQ(S_OK, verbs->Next(1, &verb, &fetched));
    EXPECT_EQ(OLEIVERB_PROPERTIES, verb.lVerb);
    EXPECT_STREQ(L"&Properties...", verb.lpszVerbName);
    // The enumerator allocates the verb name with the task allocator, so the caller frees it with
    // CoTaskMemFree.
    CoTaskMemFree(verb.lpszVerbName);
    EXPECT_EQ(S_FALSE, verbs->Next(1, &verb, &fetched));
    // An object that never had a site closes and goes without complaint.
    EXPECT_EQ(S_OK, ole->Close(OLECLOSE_NOSAVE));
  }
}
