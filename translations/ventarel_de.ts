<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Ventarel</source>
        <translation>Über Ventarel</translation>
    </message>
    <message>
        <source>Version %1 — keyword statistics of your search advertising</source>
        <translation>Version %1 – Keyword-Statistik Ihrer Suchmaschinenwerbung</translation>
    </message>
    <message>
        <source>Ventarel is free software: you can redistribute it and/or modify it under the terms of the &lt;a href=&quot;https://www.gnu.org/licenses/gpl-3.0.html&quot;&gt;GNU General Public License&lt;/a&gt;, version 3 or (at your option) any later version (GPL-3.0-or-later).&lt;br&gt;It comes with no warranty.</source>
        <translation>Ventarel ist freie Software: Sie können sie unter den Bedingungen der &lt;a href=&quot;https://www.gnu.org/licenses/gpl-3.0.html&quot;&gt;GNU General Public License&lt;/a&gt;, Version 3 oder (nach Ihrer Wahl) jeder späteren Version (GPL-3.0-or-later), weitergeben und/oder verändern.&lt;br&gt;Sie wird ohne jede Gewährleistung bereitgestellt.</translation>
    </message>
    <message>
        <source>Built with Qt %1, running on Qt %2</source>
        <translation>Erstellt mit Qt %1, läuft unter Qt %2</translation>
    </message>
    <message>
        <source>Third-party notices:</source>
        <translation>Hinweise zu Drittanbietern:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>BrowseState</name>
    <message>
        <source>No database is open.</source>
        <translation>Keine Datenbank geöffnet.</translation>
    </message>
</context>
<context>
    <name>ChartPane</name>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Weeks</source>
        <translation>Wochen</translation>
    </message>
    <message>
        <source>Months</source>
        <translation>Monate</translation>
    </message>
    <message>
        <source>Shown Values (bar):</source>
        <translation>Werte (Balken):</translation>
    </message>
    <message>
        <source>Group by:</source>
        <translation>Gruppieren nach:</translation>
    </message>
    <message>
        <source>The chart could not be drawn from %1:
%2</source>
        <translation>Das Diagramm konnte nicht aus %1 gezeichnet werden:
%2</translation>
    </message>
    <message>
        <source>The other period could not be charted from %1:
%2</source>
        <translation>Der Vergleichszeitraum konnte nicht aus %1 dargestellt werden:
%2</translation>
    </message>
</context>
<context>
    <name>ChartPicture</name>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Weeks</source>
        <translation>Wochen</translation>
    </message>
    <message>
        <source>Months</source>
        <translation>Monate</translation>
    </message>
    <message>
        <source>Years</source>
        <translation>Jahre</translation>
    </message>
    <message>
        <source>%1 days a bar</source>
        <translation>%1 Tage je Balken</translation>
    </message>
    <message>
        <source>%1 weeks a bar</source>
        <translation>%1 Wochen je Balken</translation>
    </message>
    <message>
        <source>%1 months a bar</source>
        <translation>%1 Monate je Balken</translation>
    </message>
    <message>
        <source>%1 years a bar</source>
        <translation>%1 Jahre je Balken</translation>
    </message>
</context>
<context>
    <name>ChartWidget</name>
    <message>
        <source>&amp;Copy Picture</source>
        <translation>Bild &amp;kopieren</translation>
    </message>
    <message>
        <source>&amp;Save Picture As...</source>
        <translation>Bild &amp;speichern unter...</translation>
    </message>
    <message>
        <source>Save Picture As</source>
        <translation>Bild speichern unter</translation>
    </message>
    <message>
        <source>PNG pictures (*.png);;SVG pictures (*.svg)</source>
        <translation>PNG-Bilder (*.png);;SVG-Bilder (*.svg)</translation>
    </message>
</context>
<context>
    <name>Comparison</name>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>Previous period</source>
        <translation>Vorheriger Zeitraum</translation>
    </message>
    <message>
        <source>Same period last year</source>
        <translation>Gleicher Zeitraum im Vorjahr</translation>
    </message>
</context>
<context>
    <name>DateEdit</name>
    <message>
        <source>“%1” is refused: %2. The date stays %3.</source>
        <translation>„%1“ wird abgelehnt: %2. Das Datum bleibt %3.</translation>
    </message>
    <message>
        <source>%1 has %2 days</source>
        <translation>%1 hat %2 Tage</translation>
    </message>
    <message>
        <source>the first day it takes is %1</source>
        <translation>der früheste mögliche Tag ist der %1</translation>
    </message>
    <message>
        <source>the last day it takes is %1</source>
        <translation>der späteste mögliche Tag ist der %1</translation>
    </message>
    <message>
        <source>not a date; type one as %1 or 2008-02-15</source>
        <translation>kein Datum; geben Sie es als %1 oder 2008-02-15 ein</translation>
    </message>
</context>
<context>
    <name>EmptyGridNotice</name>
    <message>
        <source>Show &amp;all</source>
        <translation>&amp;Alles anzeigen</translation>
    </message>
</context>
<context>
    <name>EmptyRangeHint</name>
    <message>
        <source>This database holds no lines yet. Import a report to fill it.</source>
        <translation>Diese Datenbank enthält noch keine Zeilen. Importieren Sie einen Bericht, um sie zu füllen.</translation>
    </message>
    <message>
        <source>No line falls in the chosen range. This database holds lines from %1 to %2.</source>
        <translation>Im gewählten Zeitraum liegt keine Zeile. Diese Datenbank enthält Zeilen vom %1 bis %2.</translation>
    </message>
</context>
<context>
    <name>ExportDialog</name>
    <message>
        <source>Print the Report</source>
        <translation>Bericht drucken</translation>
    </message>
    <message>
        <source>Export the Report</source>
        <translation>Bericht exportieren</translation>
    </message>
    <message>
        <source>Export to:</source>
        <translation>Exportieren nach:</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Durchsuchen</translation>
    </message>
    <message>
        <source>Insert Graph</source>
        <translation>Diagramm einfügen</translation>
    </message>
    <message>
        <source>Insert Details</source>
        <translation>Details einfügen</translation>
    </message>
    <message>
        <source>Insert Date and Time</source>
        <translation>Datum und Uhrzeit einfügen</translation>
    </message>
    <message>
        <source>Insert Footer</source>
        <translation>Fußzeile einfügen</translation>
    </message>
    <message>
        <source>Insert Comparison</source>
        <translation>Vergleich einfügen</translation>
    </message>
    <message>
        <source>&amp;Print Preview</source>
        <translation>&amp;Druckvorschau</translation>
    </message>
    <message>
        <source>&amp;Run Export</source>
        <translation>&amp;Export starten</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Create a new project</source>
        <translation>Neues Projekt anlegen</translation>
    </message>
    <message>
        <source>HTML file (*.html)</source>
        <translation>HTML-Datei (*.html)</translation>
    </message>
    <message>
        <source>  Error Saving JPEG</source>
        <translation>  Fehler beim Speichern des JPEG</translation>
    </message>
    <message>
        <source>Report created!
Do you want to open the report in your browser?</source>
        <translation>Bericht erstellt!
Möchten Sie den Bericht in Ihrem Browser öffnen?</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Ventarel User Guide</source>
        <translation>Ventarel-Benutzerhandbuch</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vor</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
</context>
<context>
    <name>ImportBatch</name>
    <message>
        <source>%1 %2 stored, %3 already stored</source>
        <translation>%1 %2 gespeichert, %3 bereits gespeichert</translation>
    </message>
    <message>
        <source>line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>lines</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>, %1 refused</source>
        <translation>, %1 abgelehnt</translation>
    </message>
    <message>
        <source>search terms report: %1 %2 stored</source>
        <translation>Suchbegriffsbericht: %1 %2 gespeichert</translation>
    </message>
    <message>
        <source>term</source>
        <translation>Suchbegriff</translation>
    </message>
    <message>
        <source>terms</source>
        <translation>Suchbegriffe</translation>
    </message>
    <message>
        <source>, %1 already stored</source>
        <translation>, %1 bereits gespeichert</translation>
    </message>
    <message>
        <source>: not imported. </source>
        <translation>: nicht importiert. </translation>
    </message>
    <message>
        <source> The import stopped: </source>
        <translation> Der Import wurde abgebrochen: </translation>
    </message>
    <message>
        <source>Imported %1 of %2 %3: </source>
        <translation>%1 von %2 %3 importiert: </translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>files</source>
        <translation>Dateien</translation>
    </message>
</context>
<context>
    <name>ImportLog</name>
    <message>
        <source>This database holds reports in several currencies (%1): its sums add amounts of different money. Keep each currency in a database of its own.</source>
        <translation>Diese Datenbank enthält Berichte in mehreren Währungen (%1): Ihre Summen addieren Beträge verschiedener Währungen. Führen Sie jede Währung in einer eigenen Datenbank.</translation>
    </message>
</context>
<context>
    <name>ImportProgressDialog</name>
    <message>
        <source>Please wait while the XML file is importing...</source>
        <translation>Bitte warten, die XML-Datei wird importiert...</translation>
    </message>
    <message>
        <source>Cancelling: everything stored so far is taken back...</source>
        <translation>Abbruch: alles bisher Gespeicherte wird zurückgenommen...</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Ventarel Data files (*.vtr)</source>
        <translation>Ventarel-Datendateien (*.vtr)</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Fertig.</translation>
    </message>
    <message>
        <source>&amp;New Database</source>
        <translation>&amp;Neue Datenbank</translation>
    </message>
    <message>
        <source>&amp;Open Database</source>
        <translation>Datenbank ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>&amp;Import Report</source>
        <translation>Bericht &amp;importieren</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message>
        <source>Export as &amp;PDF...</source>
        <translation>Als &amp;PDF exportieren...</translation>
    </message>
    <message>
        <source>Export &amp;Grid as CSV...</source>
        <translation>&amp;Tabelle als CSV exportieren...</translation>
    </message>
    <message>
        <source>Export Grid as Exce&amp;l...</source>
        <translation>Tabelle als Exce&amp;l exportieren...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Clean Database</source>
        <translation>Datenbank &amp;leeren</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;User Guide</source>
        <translation>&amp;Benutzerhandbuch</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Tastenkürzel</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>Import  </source>
        <translation>Importieren  </translation>
    </message>
    <message>
        <source>Export  </source>
        <translation>Exportieren  </translation>
    </message>
    <message>
        <source>Print    </source>
        <translation>Drucken    </translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Extras</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>

Until you open another database, Ventarel keeps its data in memory only.</source>
        <translation>

Bis Sie eine andere Datenbank öffnen, hält Ventarel seine Daten nur im Arbeitsspeicher.</translation>
    </message>
    <message>
        <source>

Ventarel opens its default database instead.</source>
        <translation>

Ventarel öffnet stattdessen seine Standarddatenbank.</translation>
    </message>
    <message>
        <source>Create a new database</source>
        <translation>Neue Datenbank anlegen</translation>
    </message>
    <message>
        <source>Created %1.</source>
        <translation>%1 angelegt.</translation>
    </message>
    <message>
        <source>Open database</source>
        <translation>Datenbank öffnen</translation>
    </message>
    <message>
        <source>Opened %1.</source>
        <translation>%1 geöffnet.</translation>
    </message>
    <message>
        <source>Delete all the data</source>
        <translation>Alle Daten löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to erase all of the database contents?

Every line stored in %1 is deleted; this cannot be undone.</source>
        <translation>Möchten Sie wirklich den gesamten Inhalt der Datenbank löschen?

Jede in %1 gespeicherte Zeile wird gelöscht; das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <source>Erased every line of %1.</source>
        <translation>Alle Zeilen von %1 gelöscht.</translation>
    </message>
    <message>
        <source>Import a Google Report XML file</source>
        <translation>Google-Bericht (XML-Datei) importieren</translation>
    </message>
    <message>
        <source>Reports (*.xml *.csv)</source>
        <translation>Berichte (*.xml *.csv)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Please wait while the CSV file is importing...</source>
        <translation>Bitte warten, die CSV-Datei wird importiert...</translation>
    </message>
    <message>
        <source>Storing the lines and their sums in the database...</source>
        <translation>Die Zeilen und ihre Summen werden in der Datenbank gespeichert...</translation>
    </message>
    <message>
        <source>line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>lines</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>Imported %1: %2 %3 stored, %4 already stored</source>
        <translation>%1 importiert: %2 %3 gespeichert, %4 bereits gespeichert</translation>
    </message>
    <message>
        <source>Imported %1: </source>
        <translation>%1 importiert: </translation>
    </message>
    <message>
        <source>, %1 added to a line of the same report</source>
        <translation>, %1 zu einer Zeile desselben Berichts addiert</translation>
    </message>
    <message>
        <source>, %1 refused</source>
        <translation>, %1 abgelehnt</translation>
    </message>
    <message>
        <source>, in %1</source>
        <translation>, in %1</translation>
    </message>
    <message>
        <source>, as a report without days (%1)</source>
        <translation>, als Bericht ohne Tage (%1)</translation>
    </message>
    <message>
        <source>Please wait while the database is checked for damage...</source>
        <translation>Bitte warten, die Datenbank wird auf Schäden geprüft...</translation>
    </message>
    <message>
        <source>%1 is read-only: it can be browsed, but nothing can be imported into it or erased.</source>
        <translation>%1 ist schreibgeschützt: Sie können die Daten ansehen, aber nichts hineinimportieren oder löschen.</translation>
    </message>
    <message>
        <source>%1 is being checked for damage.</source>
        <translation>%1 wird auf Schäden geprüft.</translation>
    </message>
    <message>
        <source>Grid written to %1.</source>
        <translation>Tabelle nach %1 geschrieben.</translation>
    </message>
    <message>
        <source>Export Grid as CSV</source>
        <translation>Tabelle als CSV exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Export Grid as Excel</source>
        <translation>Tabelle als Excel exportieren</translation>
    </message>
    <message>
        <source>Excel workbooks (*.xlsx)</source>
        <translation>Excel-Arbeitsmappen (*.xlsx)</translation>
    </message>
    <message>
        <source>Export as PDF</source>
        <translation>Als PDF exportieren</translation>
    </message>
    <message>
        <source>PDF file (*.pdf)</source>
        <translation>PDF-Datei (*.pdf)</translation>
    </message>
    <message>
        <source>PDF written to %1.</source>
        <translation>PDF nach %1 geschrieben.</translation>
    </message>
    <message>
        <source>%1 was not imported: no days were chosen for its &quot;All time&quot; figures.</source>
        <translation>%1 wurde nicht importiert: Für seine Zahlen über den „Gesamten Zeitraum“ wurden keine Tage gewählt.</translation>
    </message>
    <message>
        <source> (read-only)</source>
        <translation> (schreibgeschützt)</translation>
    </message>
    <message>
        <source>The database %1 is no longer there.</source>
        <translation>Die Datenbank %1 ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <source>The database dropped with it did not open.</source>
        <translation>Die mit ihm abgelegte Datenbank ließ sich nicht öffnen.</translation>
    </message>
    <message>
        <source>No campaign or ad group was named for it.</source>
        <translation>Dafür wurde keine Kampagne oder Anzeigengruppe genannt.</translation>
    </message>
    <message>
        <source>Cannot open %1: there is no such file.

The database %2 stays open.</source>
        <translation>%1 kann nicht geöffnet werden: Diese Datei gibt es nicht.

Die Datenbank %2 bleibt geöffnet.</translation>
    </message>
    <message>
        <source>Cannot open %1: it is a folder, not a file.

The database %2 stays open.</source>
        <translation>%1 kann nicht geöffnet werden: Es ist ein Ordner, keine Datei.

Die Datenbank %2 bleibt geöffnet.</translation>
    </message>
    <message>
        <source>%1 %2 to %3.%4</source>
        <translation>%1 %2 bis %3.%4</translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>Edit Options</source>
        <translation>Optionen bearbeiten</translation>
    </message>
    <message>
        <source>Enable color coding in grid</source>
        <translation>Farbliche Hervorhebung in der Tabelle</translation>
    </message>
    <message>
        <source>Enable color coding in export</source>
        <translation>Farbliche Hervorhebung im Export</translation>
    </message>
    <message>
        <source>Enable color coding in print</source>
        <translation>Farbliche Hervorhebung im Druck</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>PrintPreviewDialog</name>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Page Set&amp;up...</source>
        <translation>&amp;Seite einrichten...</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Fit &amp;Width</source>
        <translation>&amp;Breite einpassen</translation>
    </message>
    <message>
        <source>&amp;Whole Page</source>
        <translation>&amp;Ganze Seite</translation>
    </message>
    <message>
        <source>no report is shown</source>
        <translation>kein Bericht angezeigt</translation>
    </message>
    <message>
        <source>no printer is available</source>
        <translation>kein Drucker verfügbar</translation>
    </message>
    <message>
        <source>the printer reported an error</source>
        <translation>der Drucker hat einen Fehler gemeldet</translation>
    </message>
    <message>
        <source>The Print command is currently disabled.</source>
        <translation>Der Druckbefehl ist zurzeit deaktiviert.</translation>
    </message>
    <message>
        <source>Print command Error: </source>
        <translation>Fehler beim Drucken: </translation>
    </message>
</context>
<context>
    <name>RangePreset</name>
    <message>
        <source>This week</source>
        <translation>Diese Woche</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>Letzte Woche</translation>
    </message>
    <message>
        <source>This month</source>
        <translation>Dieser Monat</translation>
    </message>
    <message>
        <source>Last month</source>
        <translation>Letzter Monat</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>Letzte 7 Tage</translation>
    </message>
    <message>
        <source>Last 30 days</source>
        <translation>Letzte 30 Tage</translation>
    </message>
    <message>
        <source>This year</source>
        <translation>Dieses Jahr</translation>
    </message>
    <message>
        <source>Last year</source>
        <translation>Letztes Jahr</translation>
    </message>
</context>
<context>
    <name>RecentMenu</name>
    <message>
        <source>&amp;Recent Databases</source>
        <translation>&amp;Zuletzt verwendete Datenbanken</translation>
    </message>
    <message>
        <source>No recent databases</source>
        <translation>Keine zuletzt verwendeten Datenbanken</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>Liste &amp;leeren</translation>
    </message>
</context>
<context>
    <name>ReportColumns</name>
    <message>
        <source>Cannot load the XML file due to missing some report columns.</source>
        <translation>Die XML-Datei kann nicht geladen werden, weil ihr Spalten des Berichts fehlen.</translation>
    </message>
</context>
<context>
    <name>ReportNamesDialog</name>
    <message>
        <source>Campaign and Ad group columns</source>
        <translation>Spalten Kampagne und Anzeigengruppe</translation>
    </message>
    <message>
        <source>Campaign column</source>
        <translation>Spalte Kampagne</translation>
    </message>
    <message>
        <source>Ad group column</source>
        <translation>Spalte Anzeigengruppe</translation>
    </message>
    <message>
        <source>ad group</source>
        <translation>Anzeigengruppe</translation>
    </message>
    <message>
        <source>campaign</source>
        <translation>Kampagne</translation>
    </message>
    <message>
        <source>campaign and ad group</source>
        <translation>Kampagne und Anzeigengruppe</translation>
    </message>
    <message>
        <source>The report &quot;%1&quot; has no %2: it was downloaded from inside one %3. Which %4 do its keywords belong to?</source>
        <translation>Der Bericht „%1“ hat keine %2: Er wurde aus einer einzelnen %3 heruntergeladen. Zu welcher %4 gehören seine Keywords?</translation>
    </message>
    <message>
        <source>&amp;Campaign:</source>
        <translation>&amp;Kampagne:</translation>
    </message>
    <message>
        <source>&amp;Ad group:</source>
        <translation>&amp;Anzeigengruppe:</translation>
    </message>
</context>
<context>
    <name>ReportPeriodDialog</name>
    <message>
        <source>Period of the report</source>
        <translation>Zeitraum des Berichts</translation>
    </message>
    <message>
        <source>The report &quot;%1&quot; covers &quot;All time&quot; and has no Day column, so it names no dates. Which days does it cover?</source>
        <translation>Der Bericht „%1“ umfasst den „Gesamten Zeitraum“ und hat keine Spalte Tag, nennt also keine Daten. Welche Tage umfasst er?</translation>
    </message>
    <message>
        <source>The first day comes before the last.</source>
        <translation>Der erste Tag liegt vor dem letzten.</translation>
    </message>
    <message>
        <source>&amp;First day:</source>
        <translation>&amp;Erster Tag:</translation>
    </message>
    <message>
        <source>&amp;Last day:</source>
        <translation>&amp;Letzter Tag:</translation>
    </message>
</context>
<context>
    <name>RowImporter</name>
    <message>
        <source>%1 of the %2 lines of the report &quot;%3&quot; were not imported:</source>
        <translation>%1 der %2 Zeilen des Berichts „%3“ wurden nicht importiert:</translation>
    </message>
    <message>
        <source>
Line %1: %2.</source>
        <translation>
Zeile %1: %2.</translation>
    </message>
    <message>
        <source>
... and %1 more.</source>
        <translation>
... und %1 weitere.</translation>
    </message>
    <message>
        <source>Nothing of %1 was stored.</source>
        <translation>Von %1 wurde nichts gespeichert.</translation>
    </message>
</context>
<context>
    <name>SearchTermsView</name>
    <message>
        <source>Filter terms</source>
        <translation>Suchbegriffe filtern</translation>
    </message>
    <message>
        <source>Only terms that cost money without converting</source>
        <translation>Nur Suchbegriffe, die Geld kosten, ohne zu konvertieren</translation>
    </message>
    <message>
        <source>Copy as negative keywords</source>
        <translation>Als auszuschließende Keywords kopieren</translation>
    </message>
    <message>
        <source>Export as CSV...</source>
        <translation>Als CSV exportieren...</translation>
    </message>
    <message>
        <source>The search terms</source>
        <translation>Die Suchbegriffe</translation>
    </message>
    <message>
        <source>Export Search Terms as CSV</source>
        <translation>Suchbegriffe als CSV exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Search terms %1.csv</source>
        <translation>Suchbegriffe %1.csv</translation>
    </message>
</context>
<context>
    <name>ShortcutsDialog</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
</context>
<context>
    <name>StatDisplayModel</name>
    <message>
        <source>Loses money: the conversion value is below the cost (ROI %1).</source>
        <translation>Verliert Geld: Der Conversion-Wert liegt unter den Kosten (ROI %1).</translation>
    </message>
    <message>
        <source>Earns its cost: the conversion value is not below the cost (ROI %1).</source>
        <translation>Spielt die Kosten ein: Der Conversion-Wert liegt nicht unter den Kosten (ROI %1).</translation>
    </message>
</context>
<context>
    <name>StatsPane</name>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Search terms</source>
        <translation>Suchbegriffe</translation>
    </message>
    <message>
        <source>Start Date:</source>
        <translation>Startdatum:</translation>
    </message>
    <message>
        <source>End Date:</source>
        <translation>Enddatum:</translation>
    </message>
    <message>
        <source>Date Range:</source>
        <translation>Zeitraum:</translation>
    </message>
    <message>
        <source>Co&amp;mpare with:</source>
        <translation>&amp;Vergleich:</translation>
    </message>
    <message>
        <source>Report: </source>
        <translation>Bericht: </translation>
    </message>
    <message>
        <source>The dates of %1 could not be read:
%2</source>
        <translation>Die Daten von %1 konnten nicht gelesen werden:
%2</translation>
    </message>
    <message>
        <source> to </source>
        <translation> bis </translation>
    </message>
</context>
<context>
    <name>StatsView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy &amp;Whole Grid</source>
        <translation>&amp;Ganze Tabelle kopieren</translation>
    </message>
</context>
<context>
    <name>SumsBuildProgress</name>
    <message>
        <source>Please wait while the sums of the database are built...</source>
        <translation>Bitte warten, die Summen der Datenbank werden gebildet...</translation>
    </message>
    <message>
        <source>The sums of the database could not be built. </source>
        <translation>Die Summen der Datenbank konnten nicht gebildet werden. </translation>
    </message>
</context>
<context>
    <name>TreePane</name>
    <message>
        <source>Search the tree</source>
        <translation>Im Baum suchen</translation>
    </message>
    <message>
        <source>Search the Tree</source>
        <translation>Im Baum suchen</translation>
    </message>
    <message>
        <source>Empty the Tree&apos;s Search</source>
        <translation>Suche im Baum leeren</translation>
    </message>
    <message>
        <source>No node of the tree is selected.</source>
        <translation>Im Baum ist kein Knoten ausgewählt.</translation>
    </message>
    <message>
        <source>There are more matches than shown: type more of the name.</source>
        <translation>Es gibt mehr Treffer als angezeigt: Geben Sie mehr vom Namen ein.</translation>
    </message>
</context>
<context>
    <name>showHtml</name>
    <message>
        <source>Browser Not Found</source>
        <translation>Browser nicht gefunden</translation>
    </message>
    <message>
        <source>Could not find associated Browser</source>
        <translation>Kein zugeordneter Browser gefunden</translation>
    </message>
    <message>
        <source>URL Failed</source>
        <translation>URL fehlgeschlagen</translation>
    </message>
    <message>
        <source>Web Page not Opened</source>
        <translation>Webseite nicht geöffnet</translation>
    </message>
</context>
</TS>
