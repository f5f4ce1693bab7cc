#!/usr/bin/env python3
"""A plain importer to compare the import with: the XML report's lines, trimmed, into a new
SQLite file with one INSERT OR IGNORE each on the identity, in one transaction; no sums, no
checks. Usage: plain_import.py REPORT.xml NEW.db"""
import sqlite3
import sys
import xml.etree.ElementTree as ET

# Report attribute -> column, as the import reads them; the identity's columns first.
COLUMNS = {
    "campaign": "Campaign", "adgroup": "Adgroup", "keyword": "KeyWord", "kwtype": "kwType",
    "adwordstype": "AdwordsTyp", "creativeid": "CreativeId", "date": "GoogleDate",
    "agstatus": "agStatus", "budget": "Budget", "campstatus": "CampStatus", "clicks": "Clicks",
    "conv": "conv", "convvalue": "ConvValue", "convcost": "ConvCost", "cost": "cost",
    "cpc": "cpc", "creativedesturl": "CreativeDestUrl", "creativestatus": "CreativeStatus",
    "creativevisurl": "creativeVisUrl", "ctr": "ctr", "desc1": "desc1", "desc2": "desc2",
    "headline": "headline", "imps": "Impressions", "keywordmincpc": "keywordMinCpc",
    "kwdesturl": "kwDestUrl", "kwstatus": "kwStatus", "leads": "Leads",
    "maxcontentcpc": "MaxContentCpc", "maxcpc": "MaxCpc", "pageviews": "PageViews", "pos": "Pos",
    "purchases": "Purchases", "transactions": "Transactions",
}


def main(report, path):
    db = sqlite3.connect(path, isolation_level=None)
    names = list(COLUMNS.values())
    db.execute("CREATE TABLE tblGoogleDays (GoogleDayId INTEGER PRIMARY KEY, "
               + ", ".join(n + " COLLATE NOCASE" for n in names) + ")")
    db.execute("CREATE UNIQUE INDEX ixIdentity ON tblGoogleDays (" + ", ".join(names[:7]) + ")")
    insert = ("INSERT OR IGNORE INTO tblGoogleDays (" + ", ".join(names) + ") VALUES ("
              + ", ".join("?" * len(names)) + ")")
    keys = [k for k in COLUMNS]
    db.execute("BEGIN")
    for _, element in ET.iterparse(report):
        if element.tag == "row":
            a = {k.lower(): v.strip() for k, v in element.attrib.items()}
            db.execute(insert, [a.get(k, "") for k in keys])
        element.clear()
    db.execute("COMMIT")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
