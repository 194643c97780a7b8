/*
 * Tests the weather record types: TWxLocationRec defaults, the display names and initial values of
 * items created through their collections, how Assign and Clear treat the worded Detail, the base
 * alert accessors, and the owner a collection reports. A fixed clock lets an item's creation Time
 * be compared exactly.
 */
#include "service/wx_items.h"

#include <gtest/gtest.h>

using namespace service;

namespace {
// Installed through ScopedClock so that base::Now() and a new item's Time read the same fixed
// value.
const base::FixedClock kClock(base::EncodeDateTime(2013, 5, 1, 17, 0, 0, 0), -300);
}

TEST(WxLocationRec, DefaultsAreThoseOfAFailedLookup) {
  TWxLocationRec rec;
  EXPECT_EQ(rec.Code, "");
  EXPECT_EQ(rec.Latitude, "0");
  EXPECT_EQ(rec.Longitude, "0");
  EXPECT_EQ(rec.City, "N/A");
  EXPECT_EQ(rec.County, "N/A");
  EXPECT_EQ(rec.State, "N/A");
  EXPECT_EQ(rec.ZipCode, "0");
  EXPECT_EQ(rec.Country, "N/A");
}

TEST(WxItems, NewItemsAreClearedWithTheirClassDisplayNameAndTheCreationTime) {
  base::ScopedClock use(kClock);
  // A plain collection built with a TWxItem factory yields the base class, whose display name is
  // "WeatherItem".
  base::TCollection items(base::TCollection::FactoryOf<TWxItem>());
  TForecasts forecasts(nullptr);
  TAlerts alerts(nullptr);
  auto* plain = static_cast<TWxItem*>(items.Add());
  TForecastItem* forecast = forecasts.Add();
  TCustomAlertItem* alert = alerts.Add();
  EXPECT_EQ(plain->GetDisplayName(), "WeatherItem");
  EXPECT_EQ(forecast->GetDisplayName(), "Forecast");
  EXPECT_EQ(alert->GetDisplayName(), "Alert");
  // Time is stamped from the current clock when the item is created.
  EXPECT_DOUBLE_EQ(forecast->Time, base::Now());
  EXPECT_EQ(forecast->Summary, "No Info..");
  EXPECT_EQ(forecast->Precip, "0%");
  // SetDisplayName replaces the class default for this item.
  forecast->SetDisplayName("Tonight");
  EXPECT_EQ(forecast->GetDisplayName(), "Tonight");
}

TEST(WxItems, ClearAndAssignLeaveTheWordedDetailAlone) {
  TForecasts forecasts(nullptr);
  TForecastItem* a = forecasts.Add();
  TForecastItem* b = forecasts.Add();
  a->Name = "Thursday";
  a->High = 71;
  a->Low = 50;
  a->Summary = "Sunny";
  a->Precip = "20%";
  a->Detail = "Sunny, with a high near 71.";
  a->IconURL = "http://x/";
  a->IconFile = "skc.jpg";
  b->Detail = "kept";
  // Assign copies name, figures, summary, precipitation and icon file, but b keeps its own Detail.
  b->Assign(a);
  EXPECT_EQ(b->Name, "Thursday");
  EXPECT_EQ(b->High, 71);
  EXPECT_EQ(b->Low, 50);
  EXPECT_EQ(b->Summary, "Sunny");
  EXPECT_EQ(b->Precip, "20%");
  EXPECT_EQ(b->IconFile, "skc.jpg");
  EXPECT_EQ(b->Detail, "kept");
  // Clear resets High and Low to empty optionals and the name to empty, while Detail stays as set.
  a->Clear();
  // A cleared period has no figures: nothing was received for it.
  EXPECT_FALSE(a->High.has_value());
  EXPECT_FALSE(a->Low.has_value());
  EXPECT_EQ(a->Name, "");
  EXPECT_EQ(a->Detail, "Sunny, with a high near 71.");

  // A forecast item takes the common fields of any weather item; other sources are refused.
  TAlerts alerts(nullptr);
  TCustomAlertItem* alert = alerts.Add();
  alert->Name = "Wind Advisory";
  // From an alert item only the common fields come over: Name changes while Summary keeps "Sunny".
  b->Assign(alert);
  EXPECT_EQ(b->Name, "Wind Advisory");
  EXPECT_EQ(b->Summary, "Sunny");
  // A collection is no weather item, so Assign throws EConvertError.
  EXPECT_THROW(b->Assign(&forecasts), base::EConvertError);
}

TEST(WxItems, BaseAlertReadersAreEmptyAndSettersChangeNothing) {
  TAlerts alerts(nullptr);
  TCustomAlertItem* item = alerts.Add();
  item->Name = "x";
  // Every index, including negative and out-of-range ones, reads as empty text.
  for (int i : {-1, 0, 5}) {
    EXPECT_EQ(item->GetCategory(i), "");
    EXPECT_EQ(item->GetEventCode(i), "");
    EXPECT_EQ(item->GetParameter(i), "");
    EXPECT_EQ(item->GetAreaDesc(i), "");
    EXPECT_EQ(item->GetGeocode(i), "");
  }
  // The base setters have no effect: the getters still answer empty text and 0, and Name is
  // unchanged.
  item->SetEvent("Tornado Warning");
  item->SetHeadline("h");
  item->SetExpires(5);
  EXPECT_EQ(item->GetEvent(), "");
  EXPECT_EQ(item->GetHeadline(), "");
  EXPECT_EQ(item->GetExpires(), 0);
  EXPECT_EQ(item->Name, "x");
  EXPECT_EQ(alerts.GetSent(), 0);
  EXPECT_EQ(alerts.GetSender(), "");
  EXPECT_EQ(alerts.LoadTime, 0);
}

TEST(WxItems, CollectionsReportTheOwnerTheyWereGiven) {
  // An unowned component gives each collection an owner pointer to report back.
  auto owner = base::MakeUnowned<base::TComponent>();
  TForecasts forecasts(owner.get());
  TAlerts alerts(owner.get());
  EXPECT_EQ(forecasts.GetOwner(), owner.get());
  EXPECT_EQ(alerts.GetOwner(), owner.get());
}
