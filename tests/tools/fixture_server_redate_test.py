#!/usr/bin/env python3
"""The fixture server's live set: one place's documents re-dated to the present.

Runs on the build machine: loads tools/fixture-server as a module and re-dates the documents of
tests/data/live/paths.txt at chosen moments, checking that every document agrees with the clock
(the observation from the last hour, the forecast from today, the alert in force) and with itself
(weekday names that follow their dates, the spacing of its times kept).
"""
import datetime
import os
import re
import sys
import tempfile
import threading
import types
import unittest
import urllib.parse
import urllib.request
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # nothing lands in the source tree

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "tests", "data")


def load_server():
    path = os.path.join(ROOT, "tools", "fixture-server")
    # The server is a script without a .py ending: its source runs in a fresh module.
    module = types.ModuleType("fixture_server")
    module.__file__ = path
    with open(path, encoding="utf-8") as source:
        code = compile(source.read(), path, "exec")
    exec(code, module.__dict__)
    return module


fs = load_server()
UTC = datetime.timezone.utc
with open(os.path.join(DATA, "live", "paths.txt"), encoding="utf-8") as table:
    TABLE = table.read()
# Moments around the clock and the calendar: a winter morning, a summer evening, a new year's eve
# shortly before midnight, a leap day.
MOMENTS = [datetime.datetime(2026, 12, 17, 5, 23, 41, tzinfo=UTC),
           datetime.datetime(2027, 7, 3, 22, 10, 0, tzinfo=UTC),
           datetime.datetime(2027, 12, 31, 23, 55, 0, tzinfo=UTC),
           datetime.datetime(2028, 2, 29, 12, 0, 0, tzinfo=UTC)]
# Moments through a day in winter and in summer: night, dawn, day, dusk.
THROUGH_THE_DAY = [datetime.datetime(2026, 12, 17, h, 7, tzinfo=UTC) for h in range(0, 24, 2)] + \
                  [datetime.datetime(2027, 7, 3, h, 37, tzinfo=UTC) for h in range(1, 24, 2)]
CHICAGO = fs.zoneinfo.ZoneInfo("America/Chicago")
DENVER = fs.zoneinfo.ZoneInfo("America/Denver")
ISO = re.compile(r"(\d{4}-\d\d-\d\dT\d\d:\d\d(?::\d\d)?)(Z|[+-]\d\d:\d\d)")


def served(path, now, started=None):
    found = fs.live_lookup(TABLE, path, now, started)
    assert found is not None, path
    rel, shift = found
    with open(os.path.join(DATA, rel), "rb") as f:
        data = f.read()
    return (fs.redate(data, shift) if shift else data).decode("latin-1")


def instants(text):
    return [datetime.datetime.fromisoformat(t + (z.replace("Z", "+00:00"))) for t, z in ISO.findall(text)]


def local_today(now):
    return now.astimezone().date()


class Formats(unittest.TestCase):
    """Each written form moves by the same shift, and its weekday follows the new date."""

    def test_each_form(self):
        by = fs.Shift(datetime.timedelta(days=1, hours=2, minutes=10), 2013)
        cases = [
            ("2013-08-12T20:52:00-05:00", "2013-08-13T23:02:00-05:00"),
            ("2013-08-12T03:47:26Z", "2013-08-13T05:57:26Z"),
            ('period-name="Monday">2013-08-14T06:00:00-05:00', 'period-name="Thursday">2013-08-15T08:10:00-05:00'),
            ('period-name="Tuesday Night">2013-08-13T18:00:00', 'period-name="Wednesday Night">2013-08-14T20:10:00'),
            ('period-name="Tonight">2013-08-12T18:00:00', 'period-name="Tonight">2013-08-13T20:10:00'),
            ("Mon, 12 Aug 2013 20:52:00 -0500", "Tue, 13 Aug 2013 23:02:00 -0500"),
            ("Aug 12 2013, 8:52 pm CDT", "Aug 13 2013, 11:02 pm CDT"),
            ("Aug 12 2013, 11:52 pm CDT", "Aug 14 2013, 2:02 am CDT"),
            ("issued August 12 at 7:12PM CDT", "issued August 13 at 9:22PM CDT"),
            ("        Monday   \n        12 August 2013", "        Tuesday   \n        13 August 2013"),
            ("Moon on 12 August:", "Moon on 13 August:"),
            ("SGF_20130813_0150_N0R.gif", "SGF_20130814_0400_N0R.gif"),
            ("/O.EXT.KSGF.FL.W.0042.000000T0000Z-130814T0012Z/", "/O.EXT.KSGF.FL.W.0042.000000T0000Z-130815T0222Z/"),
            ("11/23/2015 3:30:00 PM", "11/24/2015 5:40:00 PM"),
            ("11/30/2015", "12/1/2015"),
            ("no date here: 12:30, 2013, 37.23", "no date here: 12:30, 2013, 37.23"),
        ]
        for before, after in cases:
            with self.subTest(before=before):
                self.assertEqual(fs.redate(before.encode("latin-1"), by).decode("latin-1"), after)

    def test_weekdays_in_running_text_follow_whole_days(self):
        text = b"Issued - Monday Nov 23, 3:12pm. Until 6 PM Tuesday. Gusty winds on Wednesday."
        self.assertEqual(fs.redate(text, fs.Shift(datetime.timedelta(days=2), 2015)),
                         b"Issued - Wednesday Nov 25, 3:12pm. Until 6 PM Thursday. Gusty winds on Friday.")
        # Under a shift of days and hours the text's own day is not known: the word stays.
        self.assertEqual(fs.redate(b"on Wednesday.", fs.Shift(datetime.timedelta(days=2, hours=5), 2015)),
                         b"on Wednesday.")

    def test_bytes_outside_dates_stay(self):
        by = fs.Shift(datetime.timedelta(days=3), 2013)
        data = "caf\xe9 \xb0F 2013-08-12T06:00:00".encode("latin-1")
        self.assertEqual(fs.redate(data, by), "caf\xe9 \xb0F 2013-08-15T06:00:00".encode("latin-1"))


class LiveSet(unittest.TestCase):
    """The documents of the live set agree with the clock at any moment."""

    def test_observation_is_from_the_last_hour(self):
        for now in MOMENTS:
            with self.subTest(now=now):
                doc = served("/data/current_obs/KSGF.xml", now)
                rfc = re.search(r"<observation_time_rfc822>(.*)</observation_time_rfc822>", doc).group(1)
                observed = datetime.datetime.strptime(rfc, "%a, %d %b %Y %H:%M:%S %z")
                self.assertLessEqual(observed, now)
                self.assertLess(now - observed, datetime.timedelta(hours=1))
                # The words say the same time as the RFC 822 date, in the zone's name of that date.
                zone = CHICAGO.tzname(observed.replace(tzinfo=None))
                words = re.search(r"Last Updated on (.*) %s<" % zone, doc).group(1)
                local = observed.replace(tzinfo=None)
                self.assertEqual(words, local.strftime("%b ") + "%d %d, %d:%02d %s" % (
                    local.day, local.year, local.hour % 12 or 12, local.minute, "am" if local.hour < 12 else "pm"))

    def test_forecasts_start_today_with_their_weekdays(self):
        for path in ("/forecasts/xml/SOAP_server/ndfdSOAPclientByDay.php", "/MapClick.php"):
            for now in MOMENTS:
                with self.subTest(path=path, now=now):
                    doc = served(path, now)
                    starts = re.findall(r'<start-valid-time(?: period-name="([^"]*)")?>([^<]*)<', doc)
                    first = datetime.datetime.fromisoformat(starts[0][1])
                    self.assertEqual(first.date(), local_today(now))
                    for name, text in starts:
                        when = datetime.datetime.fromisoformat(text)
                        for day in fs.DAYS:
                            if day in name:
                                self.assertEqual(day, fs.DAYS[when.weekday()], (name, text))
                        if name.startswith("Today"):
                            self.assertEqual(when.date(), local_today(now))

    def test_documents_keep_their_spacing(self):
        now = MOMENTS[0]
        for path, rel in (("/forecasts/xml/SOAP_server/ndfdSOAPclientByDay.php",
                           "nws/nws-dwml-byday-24hourly-springfield-mo-2013.xml"),
                          ("/cap/mo.php", "live/handmade-alerts-atom-index-MO-2013.fixture.xml")):
            with self.subTest(path=path):
                with open(os.path.join(DATA, rel), encoding="latin-1") as f:
                    original = instants(f.read())
                shifted = instants(served(path, now))
                self.assertEqual(len(original), len(shifted))
                self.assertEqual(len({b - a for a, b in zip(original, shifted)}), 1)

    def test_the_alert_is_in_force(self):
        for now in MOMENTS:
            with self.subTest(now=now):
                for path in ("/cap/mo.php", "/cap/wwacapget.php"):
                    doc = served(path, now)
                    effective = datetime.datetime.fromisoformat(re.search(r"effective>([^<]*)<", doc).group(1))
                    expires = datetime.datetime.fromisoformat(re.search(r"expires>([^<]*)<", doc).group(1))
                    self.assertLessEqual(effective, now)
                    self.assertGreater(expires, now + datetime.timedelta(hours=6))

    def test_the_alert_keeps_its_times_while_the_server_runs(self):
        # Re-dated anew every ten minutes it would be another alert each time, announced again.
        for started in MOMENTS:
            with self.subTest(started=started):
                for path in ("/cap/mo.php", "/cap/wwacapget.php"):
                    first = served(path, started, started)
                    for later in (datetime.timedelta(minutes=10), datetime.timedelta(minutes=35),
                                  datetime.timedelta(hours=3)):
                        self.assertEqual(served(path, started + later, started), first, later)
                    expires = datetime.datetime.fromisoformat(re.search(r"expires>([^<]*)<", first).group(1))
                    self.assertGreater(expires, started + datetime.timedelta(hours=6))

    def test_sun_and_moon_page_is_of_today(self):
        for now in MOMENTS:
            with self.subTest(now=now):
                doc = served("/cgi-bin/aa_pap.pl", now)
                today = local_today(now)
                self.assertIn("%s   \n        %d %s %d" % (fs.DAYS[today.weekday()], today.day, fs.MONTHS[today.month - 1],
                                                           today.year), doc)
                self.assertIn("Phase of the Moon on %d %s:" % (today.day, fs.MONTHS[today.month - 1]), doc)

    def test_radar_frames_listed_are_served(self):
        for now in MOMENTS:
            with self.subTest(now=now):
                index = served("/RadarImg/NCR/SGF/", now)
                names = re.findall(r'href="(SGF_\d{8}_\d{4}_N0R\.gif)"', index)
                self.assertEqual(len(names), 5)
                stamps = [datetime.datetime.strptime(n[4:17], "%Y%m%d_%H%M").replace(tzinfo=UTC) for n in names]
                self.assertLess(now - stamps[-1], datetime.timedelta(minutes=30))
                self.assertGreaterEqual(now, stamps[-1])
                files = []
                # Fetched at once, and a moment later when the clock may have passed a step.
                for later in (now, now + datetime.timedelta(minutes=4), now + datetime.timedelta(seconds=59)):
                    files.append([fs.live_lookup(TABLE, "/RadarImg/NCR/SGF/" + n, later) for n in names])
                for found in files:
                    self.assertTrue(all(found), found)
                    self.assertEqual(len({rel for rel, _ in found}), 5, "each frame its own picture")

    def test_accuweather_feed_and_alert_page_are_of_today(self):
        for now in MOMENTS:
            with self.subTest(now=now):
                today = local_today(now)
                feed = served("/widget/aplus/weather-data.asp", now)
                days = re.findall(r"<obsdate>(\d+)/(\d+)/(\d+)</obsdate>\s*<daycode>(\w+)</daycode>", feed)
                self.assertEqual(len(days), 7)
                for i, (month, day, year, name) in enumerate(days):
                    date = datetime.date(int(year), int(month), int(day))
                    self.assertEqual(date, today + datetime.timedelta(days=i))
                    self.assertEqual(name, fs.DAYS[date.weekday()])
                self.assertIn("/live/m/storm.aspx", feed)
                page = served("/m/storm.aspx", now)
                self.assertIn("Issued - %s %s %d," % (fs.DAYS[today.weekday()], fs.MONTHS[today.month - 1][:3],
                                                      today.day), page)
                self.assertIn("until 6 PM %s." % fs.DAYS[(today.weekday() + 1) % 7], page)

    def test_times_are_written_in_the_zone_of_their_date(self):
        for now in MOMENTS + THROUGH_THE_DAY:
            with self.subTest(now=now):
                local = now.astimezone(CHICAGO)
                obs = served("/data/current_obs/KSGF.xml", now)
                rfc = re.search(r"<observation_time_rfc822>(.*)</observation_time_rfc822>", obs).group(1)
                observed = datetime.datetime.strptime(rfc, "%a, %d %b %Y %H:%M:%S %z")
                self.assertEqual(observed.utcoffset(), observed.astimezone(CHICAGO).utcoffset(), rfc)
                self.assertIn(" %s</observation_time>" % observed.astimezone(CHICAGO).tzname(), obs)
                alert = served("/cap/wwacapget.php", now)
                for t in instants(alert):
                    if t.utcoffset():
                        self.assertEqual(t.utcoffset(), t.astimezone(CHICAGO).utcoffset(), t)
                for name in re.findall(r"at \d\d?:\d\d[AP]M (\w+)", alert):
                    self.assertEqual(name, local.tzname())
                almanac = served("/cgi-bin/aa_pap.pl", now)
                noon = datetime.datetime.combine(local_today(now), datetime.time(12), CHICAGO)
                self.assertIn("Universal Time - %dh" % -(noon.utcoffset().total_seconds() // 3600), almanac)
                feed = served("/widget/aplus/weather-data.asp", now)
                noon = datetime.datetime.combine(local_today(now), datetime.time(12), DENVER)
                self.assertIn("<timeZoneAbbreviation>%s<" % noon.tzname(), feed)
                self.assertIn("<currentGmtOffset>%d<" % (noon.utcoffset().total_seconds() // 3600), feed)

    def test_the_sun_rises_and_sets_as_on_the_new_date(self):
        # The almanac's times for Springfield, Missouri, within two minutes.
        expected = {datetime.date(2026, 12, 17): ("07:19", "16:58"), datetime.date(2027, 7, 3): ("05:58", "20:37")}
        for now in MOMENTS + THROUGH_THE_DAY:
            day = local_today(now)
            if day not in expected:
                continue
            with self.subTest(now=now):
                almanac = served("/cgi-bin/aa_pap.pl", now)
                for name, want in zip(("Sunrise", "Sunset"), expected[day]):
                    got = re.search(r"%s\s+(\d\d:\d\d)" % name, almanac).group(1)
                    minutes = lambda t: int(t[:2]) * 60 + int(t[3:])
                    self.assertLessEqual(abs(minutes(got) - minutes(want)), 2, (name, got, want))
        # The feed's days each with their own: later sunsets towards summer.
        feed = served("/widget/aplus/weather-data.asp", datetime.datetime(2027, 3, 20, 18, 0, tzinfo=UTC))
        sets = [datetime.datetime.strptime(t, "%I:%M %p") for t in re.findall(r"<sunset>([^<]*)</sunset>", feed)]
        self.assertEqual(len(sets), 7)
        self.assertEqual(sets, sorted(sets))
        self.assertGreater(sets[-1], sets[0])

    def test_the_condition_picture_is_a_night_picture_exactly_at_night(self):
        seen = set()
        for now in MOMENTS + THROUGH_THE_DAY:
            with self.subTest(now=now):
                obs = served("/data/current_obs/KSGF.xml", now)
                rfc = re.search(r"<observation_time_rfc822>(.*)</observation_time_rfc822>", obs).group(1)
                observed = datetime.datetime.strptime(rfc, "%a, %d %b %Y %H:%M:%S %z")
                icon = re.search(r"<icon_url_name>(.*)</icon_url_name>", obs).group(1)
                # The almanac served for the observation's day says when the sun is up.
                almanac = served("/cgi-bin/aa_pap.pl", observed)
                rise, set_ = (re.search(r"%s\s+(\d\d):(\d\d)" % n, almanac).groups() for n in ("Sunrise", "Sunset"))
                clock = observed.hour * 60 + observed.minute
                rise, set_ = int(rise[0]) * 60 + int(rise[1]), int(set_[0]) * 60 + int(set_[1])
                if min(abs(clock - rise), abs(clock - set_)) <= 2:
                    continue  # the moment itself
                night = clock < rise or clock > set_
                self.assertEqual(icon.startswith("n"), night, (rfc, icon, rise, set_))
                self.assertEqual(icon.lstrip("n"), "skc.png")
                seen.add(night)
        self.assertEqual(seen, {True, False}, "the moments cover day and night")

    def test_unknown_paths_are_not_found(self):
        self.assertIsNone(fs.live_lookup(TABLE, "/RadarImg/NCR/SGF/SGF_19990101_0000_N0R.gif", MOMENTS[0]))
        self.assertIsNone(fs.live_lookup(TABLE, "/cap/ak.php", MOMENTS[0]))


class QueryRoutes(unittest.TestCase):
    """A path line with a query condition answers only the requests that carry it."""

    def test_the_first_line_whose_condition_holds_answers(self):
        table = ("/feed?metric=1 metric.xml\n"
                 "/feed imperial.xml\n"
                 "/both?a=1&b=2 both.xml\n")
        cases = [
            ("/feed", "location=347805&metric=1&lang=en", "metric.xml"),
            ("/feed", "metric=1", "metric.xml"),
            ("/feed", "location=347805&metric=0&lang=en", "imperial.xml"),
            ("/feed", "location=347805", "imperial.xml"),
            ("/feed", None, "imperial.xml"),
            ("/feed/metric=1", None, None),
            ("/both", "b=2&x=9&a=1", "both.xml"),
            ("/both", "a=1", None),
            ("/both", "a=1&b=3", None),
        ]
        for path, query, want in cases:
            with self.subTest(path=path, query=query):
                parsed = urllib.parse.parse_qs(query) if query is not None else None
                found = fs.live_lookup(table, path, MOMENTS[0], query=parsed)
                self.assertEqual(found[0] if found else None, want)


# The feed's values by their unit: how an imperial value becomes the metric one (the service
# rounds to whole numbers, amounts of precipitation to tenths of a millimetre).
TEMPERATURES = {"temperature", "realfeel", "dewpoint", "hightemperature", "lowtemperature", "realfeelhigh",
                "realfeellow"}
TO_METRIC = {name: (lambda f: (f - 32) * 5 / 9, 0) for name in TEMPERATURES}
TO_METRIC.update({name: (lambda mph: mph * 1.609344, 0) for name in ("windspeed", "windgust", "windgusts")})
TO_METRIC["visibility"] = (lambda miles: miles * 1.609344, 0)
TO_METRIC["pressure"] = (lambda inches: inches * 33.8639, 0)
TO_METRIC.update({name: (lambda inches: inches * 25.4, 1)
                  for name in ("precip", "rainamount", "snowamount", "iceamount", "precipamount")})
METRIC_UNITS = {"temp": "C", "dist": "KM", "speed": "KPH", "pres": "MB", "prec": "MM"}
IMPERIAL_UNITS = {"temp": "F", "dist": "MI", "speed": "MPH", "pres": "IN", "prec": "IN"}


class ServedUnits(unittest.TestCase):
    """The AccuWeather feed of the live set answers in the units its query asks for, as the service
    does: the provider shows the values as delivered, under the units it asked for."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        fs.Handler.root = DATA
        fs.Handler.log_path = os.path.join(cls.scratch.name, "requests.log")
        cls.server = fs.Server(("127.0.0.1", 0), fs.Handler)
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.thread.join()
        cls.scratch.cleanup()

    def fetch(self, path):
        with urllib.request.urlopen("http://127.0.0.1:%d%s" % (self.server.server_address[1], path)) as answer:
            return ET.fromstring(answer.read())

    def feed(self, metric):
        # The query as the provider writes it.
        return self.fetch("/live/widget/aplus/weather-data.asp?location=347805&metric=%d&lang=en" % metric)

    @staticmethod
    def units(root):
        return {child.tag.split("}")[1]: child.text for child in root.find("{*}units")}

    def test_each_unit_answers_in_its_units(self):
        self.assertEqual(self.units(self.feed(0)), IMPERIAL_UNITS)
        self.assertEqual(self.units(self.feed(1)), METRIC_UNITS)
        # Without a word on the units the service answers in imperial ones.
        self.assertEqual(self.units(self.fetch("/live/widget/aplus/weather-data.asp?location=347805")),
                         IMPERIAL_UNITS)

    def test_every_metric_value_is_the_imperial_one_converted(self):
        imperial, metric = list(self.feed(0).iter()), list(self.feed(1).iter())
        self.assertEqual([e.tag for e in imperial], [e.tag for e in metric])
        wrong, converted = [], set()
        for before, after in zip(imperial, metric):
            tag = before.tag.split("}")[1]
            if before.attrib != after.attrib:
                wrong.append((tag, before.attrib, after.attrib))
            if tag in TO_METRIC:
                convert, places = TO_METRIC[tag]
                text = after.text.strip()
                written = re.fullmatch(r"-?\d+" + (r"\.\d{%d}" % places if places else ""), text)
                if not written or abs(float(text) - convert(float(before.text))) > 0.5 / 10 ** places:
                    wrong.append((tag, before.text, after.text))
                converted.add(tag)
            elif tag in IMPERIAL_UNITS:
                if after.text != METRIC_UNITS[tag]:
                    wrong.append((tag, before.text, after.text))
            elif tag in ("txtshort", "txtlong") and "inch" in before.text:
                # Amounts in words are written in centimetres.
                if "inch" in after.text or " cm" not in after.text:
                    wrong.append((tag, before.text, after.text))
            elif before.text != after.text:
                wrong.append((tag, before.text, after.text))
        self.assertEqual(wrong, [])
        self.assertEqual(converted, set(TO_METRIC), "every kind of value is in the feed")

    def test_the_weather_service_forecasts_answer_in_the_units_asked_for(self):
        # The queries as the provider writes them; the temperatures and the figures of the worded
        # forecast in degrees Celsius and km/h when it asks "unit=1".
        queries = ["/live/forecasts/xml/SOAP_server/ndfdSOAPclientByDay.php?lat=37.23&lon=-93.38&format=24+hourly"
                   "&startDate=2026-12-17T06:00:00-06:00&unit=%d&numDays=7&Submit=Submit",
                   "/live/MapClick.php?lat=37.23&lon=-93.38&unit=%d&FcstType=dwml"]
        for query in queries:
            with self.subTest(query=query):
                imperial, metric = self.fetch(query % 0), self.fetch(query % 1)
                self.assertEqual([e.tag for e in imperial.iter()], [e.tag for e in metric.iter()])
                temperatures = {id(v) for t in imperial.iter("temperature") for v in t.iter("value")}
                self.assertTrue(temperatures)
                wrong = []
                for before, after in zip(imperial.iter(), metric.iter()):
                    if before.tag == "temperature":
                        if (before.get("units"), after.get("units")) != ("Fahrenheit", "Celsius"):
                            wrong.append((before.attrib, after.attrib))
                    elif before.attrib != after.attrib:
                        wrong.append((before.attrib, after.attrib))
                    if id(before) in temperatures and before.text:
                        if abs(float(after.text) - (float(before.text) - 32) * 5 / 9) > 0.5:
                            wrong.append((before.text, after.text))
                    elif before.tag == "text":
                        if not worded_in_metric(before.text, after.text):
                            wrong.append((before.text, after.text))
                    elif before.text != after.text:
                        wrong.append((before.text, after.text))
                self.assertEqual(wrong, [])


def worded_figures(text):
    """The figures of a worded forecast with their kind: a temperature ("high near 86"), a speed
    ("5 to 10 mph") or another figure (a percentage)."""
    found = []
    for m in re.finditer(r"-?\d+", text):
        if re.match(r"(?: to \d+)? (?:mph|km/h)", text[m.end():]):
            found.append(("speed", float(m.group())))
        elif re.search(r"(?:high near|low around) $", text[:m.start()]):
            found.append(("temperature", float(m.group())))
        else:
            found.append(("other", float(m.group())))
    return found


def worded_in_metric(imperial, metric):
    """Whether a worded forecast in metric units says what the imperial one says."""
    convert = {"speed": lambda mph: mph * 1.609344, "temperature": lambda f: (f - 32) * 5 / 9, "other": lambda x: x}
    shape = lambda text: re.sub(r"-?\d+", "#", text)
    if shape(imperial.replace(" mph", " km/h")) != shape(metric) or "mph" in metric:
        return False
    pairs = list(zip(worded_figures(imperial), worded_figures(metric)))
    return all(k1 == k2 and abs(convert[k1](a) - b) <= 0.5 for (k1, a), (k2, b) in pairs)

if __name__ == "__main__":
    sys.exit(unittest.main())
