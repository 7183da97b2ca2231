#!/usr/bin/env python3
"""Builds resources/Resources/Data/TimeZones.dat, the rules of the module's 102 time zones.

The zone numbers are the module's own (it stores the number), so they never change. Each
number is represented by one zone of the operating system's time-zone database; its bias
and daylight-saving rule are read from that zone's offset changes in a reference year and
written in the Windows time-zone convention the module uses:

  STD_BIAS   minutes to add to local standard time to get UTC (Budapest: -60)
  DLT_BIAS   minutes to add during daylight-saving time (-60; 0 without it)
  DLT_*      when daylight-saving time begins, in local standard time
  STD_*      when it ends, in local daylight time
  *_MONTH 1..12 (0: no daylight-saving time), *_DAY_OF_WEEK 0 = Sunday .. 6,
  *_DAY occurrence of that weekday in the month 1..4, 5 = the last, *_HOUR, *_MIN

Run it again after a time-zone database update:
  tools/tzdata/make_timezones.py --dat resources/Resources/Data/TimeZones.dat [--year 2026] [--json rows.json]
Without an output option it prints the rows as tab-separated text.
"""

import argparse
import calendar
import datetime
import json
import sys
from zoneinfo import ZoneInfo

# (module zone number, representative zone, English place names)
ZONES = [
    (0, "Asia/Kabul", "Kabul"),
    (1, "America/Anchorage", "Alaska"),
    (2, "Asia/Riyadh", "Kuwait, Riyadh"),
    (3, "Asia/Dubai", "Abu Dhabi, Muscat"),
    (4, "Asia/Baghdad", "Baghdad"),
    (5, "America/Argentina/Buenos_Aires", "Buenos Aires"),
    (6, "America/Halifax", "Atlantic Time (Canada)"),
    (7, "Australia/Darwin", "Darwin"),
    (8, "Australia/Sydney", "Canberra, Melbourne, Sydney"),
    (9, "Asia/Baku", "Baku"),
    (10, "Atlantic/Azores", "Azores"),
    (11, "America/Bahia", "Salvador"),
    (12, "Asia/Dhaka", "Dhaka"),
    (13, "America/Regina", "Saskatchewan"),
    (14, "Atlantic/Cape_Verde", "Cabo Verde Is."),
    (15, "Asia/Yerevan", "Yerevan"),
    (16, "Australia/Adelaide", "Adelaide"),
    (17, "America/Guatemala", "Central America"),
    (18, "Asia/Almaty", "Astana"),
    (19, "America/Cuiaba", "Cuiaba"),
    (20, "Europe/Budapest", "Belgrade, Bratislava, Budapest, Ljubljana, Prague"),
    (21, "Europe/Warsaw", "Sarajevo, Skopje, Warsaw, Zagreb"),
    (22, "Pacific/Guadalcanal", "Solomon Is., New Caledonia"),
    (23, "America/Chicago", "Central Time (US & Canada)"),
    (24, "America/Mexico_City", "Guadalajara, Mexico City, Monterrey"),
    (25, "Asia/Shanghai", "Beijing, Chongqing, Hong Kong, Urumqi"),
    (26, "Etc/GMT+12", "International Date Line West"),
    (27, "Africa/Nairobi", "Nairobi"),
    (28, "Australia/Brisbane", "Brisbane"),
    (29, "Europe/Chisinau", "E. Europe"),
    (30, "America/Sao_Paulo", "Brasilia"),
    (31, "America/New_York", "Eastern Time (US & Canada)"),
    (32, "Africa/Cairo", "Cairo"),
    (33, "Asia/Yekaterinburg", "Ekaterinburg"),
    (34, "Pacific/Fiji", "Fiji"),
    (35, "Europe/Helsinki", "Helsinki, Kyiv, Riga, Sofia, Tallinn, Vilnius"),
    (36, "Asia/Tbilisi", "Tbilisi"),
    (37, "Europe/London", "Dublin, Edinburgh, Lisbon, London"),
    (38, "America/Nuuk", "Greenland"),
    (39, "Atlantic/Reykjavik", "Monrovia, Reykjavik"),
    (40, "Europe/Bucharest", "Athens, Bucharest"),
    (41, "Pacific/Honolulu", "Hawaii"),
    (42, "Asia/Kolkata", "Chennai, Kolkata, Mumbai, New Delhi"),
    (43, "Asia/Tehran", "Tehran"),
    (44, "Asia/Jerusalem", "Jerusalem"),
    (45, "Asia/Amman", "Amman"),
    (46, "Europe/Minsk", "Minsk"),
    (47, "Asia/Kamchatka", "Petropavlovsk-Kamchatsky - Old"),
    (48, "Asia/Seoul", "Seoul"),
    (49, "Africa/Tripoli", "Tripoli"),
    (50, "Asia/Magadan", "Magadan"),
    (51, "Indian/Mauritius", "Port Louis"),
    (52, "Etc/GMT+2", "Mid-Atlantic - Old"),
    (53, "Asia/Beirut", "Beirut"),
    (54, "America/Montevideo", "Montevideo"),
    (55, "Africa/Casablanca", "Casablanca"),
    (56, "America/Denver", "Mountain Time (US & Canada)"),
    (57, "America/Mazatlan", "Chihuahua, La Paz, Mazatlan"),
    (58, "Asia/Yangon", "Yangon (Rangoon)"),
    (59, "Asia/Novosibirsk", "Novosibirsk"),
    (60, "Africa/Windhoek", "Windhoek"),
    (61, "Asia/Kathmandu", "Kathmandu"),
    (62, "Pacific/Auckland", "Auckland, Wellington"),
    (63, "America/St_Johns", "Newfoundland"),
    (64, "Asia/Irkutsk", "Irkutsk"),
    (65, "Asia/Krasnoyarsk", "Krasnoyarsk"),
    (66, "America/Santiago", "Santiago"),
    (67, "America/Los_Angeles", "Pacific Time (US & Canada)"),
    (68, "America/Tijuana", "Baja California"),
    (69, "Asia/Karachi", "Islamabad, Karachi"),
    (70, "America/Asuncion", "Asuncion"),
    (71, "Europe/Paris", "Brussels, Copenhagen, Madrid, Paris"),
    (72, "Europe/Moscow", "Moscow, St. Petersburg, Volgograd"),
    (73, "America/Cayenne", "Cayenne, Fortaleza"),
    (74, "America/Bogota", "Bogota, Lima, Quito, Rio Branco"),
    (75, "America/La_Paz", "Georgetown, La Paz, Manaus, San Juan"),
    (76, "Pacific/Apia", "Samoa"),
    (77, "Asia/Bangkok", "Bangkok, Hanoi, Jakarta"),
    (78, "Asia/Singapore", "Kuala Lumpur, Singapore"),
    (79, "Africa/Johannesburg", "Harare, Pretoria"),
    (80, "Asia/Colombo", "Sri Jayawardenepura"),
    (81, "Asia/Damascus", "Damascus"),
    (82, "Asia/Taipei", "Taipei"),
    (83, "Australia/Hobart", "Hobart"),
    (84, "Asia/Tokyo", "Osaka, Sapporo, Tokyo"),
    (85, "Pacific/Tongatapu", "Nuku'alofa"),
    (86, "Europe/Istanbul", "Istanbul"),
    (87, "Asia/Ulaanbaatar", "Ulaanbaatar"),
    (88, "America/Indiana/Indianapolis", "Indiana (East)"),
    (89, "America/Phoenix", "Arizona"),
    (90, "Etc/UTC", "Coordinated Universal Time"),
    (91, "Etc/GMT-12", "Coordinated Universal Time+12"),
    (92, "Etc/GMT+2", "Coordinated Universal Time-02"),
    (93, "Etc/GMT+11", "Coordinated Universal Time-11"),
    (94, "America/Caracas", "Caracas"),
    (95, "Asia/Srednekolymsk", "Chokurdakh"),
    (96, "Australia/Perth", "Perth"),
    (97, "Africa/Lagos", "West Central Africa"),
    (98, "Europe/Berlin", "Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna"),
    (99, "Asia/Tashkent", "Ashgabat, Tashkent"),
    (100, "Pacific/Port_Moresby", "Guam, Port Moresby"),
    (101, "Asia/Yakutsk", "Yakutsk"),
]

# Field order of the in-memory table mdTimeZones.
FIELDS = ["ID", "NAME", "STD_BIAS", "STD_MONTH", "STD_DAY_OF_WEEK", "STD_DAY", "STD_HOUR", "STD_MIN",
          "DLT_BIAS", "DLT_MONTH", "DLT_DAY_OF_WEEK", "DLT_DAY", "DLT_HOUR", "DLT_MIN"]

NAME_SIZE = 100

UTC = datetime.timezone.utc
MINUTE = datetime.timedelta(minutes=1)


def offset_minutes(zone, moment):
    return int(moment.astimezone(zone).utcoffset().total_seconds()) // 60


def transitions(zone, year):
    """(UTC moment of the first minute with the new offset, old offset, new offset)."""
    result = []
    step = datetime.timedelta(hours=1)
    moment = datetime.datetime(year, 1, 1, tzinfo=UTC)
    end = datetime.datetime(year + 1, 1, 1, tzinfo=UTC)
    before = offset_minutes(zone, moment)
    while moment < end:
        after_moment = moment + step
        after = offset_minutes(zone, after_moment)
        if after != before:
            low, high = moment, after_moment  # offset at low is `before`, at high `after`
            while high - low > MINUTE:
                middle = low + (high - low) // 2
                middle = middle.replace(second=0, microsecond=0)
                if offset_minutes(zone, middle) == before:
                    low = middle
                else:
                    high = middle
            result.append((high, before, after))
            before = after
        moment = after_moment
    return result


def rule(local):
    """Month, weekday (0 = Sunday), occurrence (5 = last), hour, minute of a local moment."""
    days = calendar.monthrange(local.year, local.month)[1]
    occurrence = 5 if local.day + 7 > days else (local.day - 1) // 7 + 1
    weekday = (local.weekday() + 1) % 7
    return [local.month, weekday, occurrence, local.hour, local.minute]


def caption(offset, places):
    if offset == 0:
        return "(UTC) " + places
    sign = "+" if offset > 0 else "-"
    return "(UTC%s%02d:%02d) %s" % (sign, abs(offset) // 60, abs(offset) % 60, places)


def zone_row(number, name, places, year):
    zone = ZoneInfo(name)
    changes = transitions(zone, year)
    row = dict.fromkeys(FIELDS, 0)
    row["ID"] = number
    if not changes:
        standard = offset_minutes(zone, datetime.datetime(year, 7, 1, tzinfo=UTC))
    elif len(changes) == 2 and changes[0][1] == changes[1][2] and changes[0][2] == changes[1][1]:
        standard = min(changes[0][1], changes[0][2])
        daylight = max(changes[0][1], changes[0][2])
        row["DLT_BIAS"] = standard - daylight
        for moment, before, after in changes:
            local = moment + datetime.timedelta(minutes=before)
            prefix = "DLT_" if after == daylight else "STD_"
            for field, value in zip(["MONTH", "DAY_OF_WEEK", "DAY", "HOUR", "MIN"], rule(local)):
                row[prefix + field] = value
    else:
        raise SystemExit("%s (%d): %d offset changes in %d, no yearly rule" % (name, number, len(changes), year))
    row["STD_BIAS"] = -standard
    row["NAME"] = caption(standard, places)
    return row


def write_json(rows, path):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        json.dump({"table": "mdTimeZones", "fields": FIELDS, "rows": [[row[f] for f in FIELDS] for row in rows]},
                  out, ensure_ascii=False, indent=1)
        out.write("\n")


def write_table_file(rows, path):
    """The in-memory table's own whole-table file (src/model/MemTableFile.cpp), as
    TMemTable::SaveToFile writes it: compact JSON, keys in sorted order."""
    fields = [{"name": "ID", "type": "integer"}, {"name": "NAME", "type": "text", "size": NAME_SIZE}]
    fields += [{"name": name, "type": "integer"} for name in FIELDS[2:]]
    document = {"format": "VarnokTable", "version": 1, "table": "mdTimeZones", "fields": fields,
                "rows": [[row[f] for f in FIELDS] for row in rows]}
    for row in rows:
        if len(row["NAME"]) > NAME_SIZE:
            raise SystemExit("zone %d: name longer than %d characters" % (row["ID"], NAME_SIZE))
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(json.dumps(document, ensure_ascii=False, sort_keys=True, separators=(",", ":")))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--year", type=int, default=2026, help="reference year of the rules")
    parser.add_argument("--json", help="also write the rows as JSON here")
    parser.add_argument("--dat", help="the table file to write")
    args = parser.parse_args()

    numbers = [number for number, _, _ in ZONES]
    if numbers != list(range(102)):
        raise SystemExit("zone numbers must run from 0 to 101")
    rows = [zone_row(number, name, places, args.year) for number, name, places in ZONES]
    if args.json:
        write_json(rows, args.json)
    if args.dat:
        write_table_file(rows, args.dat)
    if not args.json and not args.dat:
        for row in rows:
            print(*(row[f] for f in FIELDS), sep="\t")


if __name__ == "__main__":
    sys.exit(main())
