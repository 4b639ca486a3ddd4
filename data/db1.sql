-- The database delivered with Quirevale. The program never creates a table:
-- everything it reads and writes is here.
-- Keys never get reused (AUTOINCREMENT), so the plays a deleted song leaves
-- behind never pass to a song added later. Texts are never null.
PRAGMA journal_mode = DELETE;
BEGIN;

CREATE TABLE songs (
  ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  title     TEXT NOT NULL DEFAULT '',
  artist    TEXT NOT NULL DEFAULT '',
  dakey     TEXT NOT NULL DEFAULT '',
  cat1      TEXT NOT NULL DEFAULT '',
  cat2      TEXT NOT NULL DEFAULT '',
  cat3      TEXT NOT NULL DEFAULT '',
  cat4      TEXT NOT NULL DEFAULT '',
  cat5      TEXT NOT NULL DEFAULT '',
  playlist  TEXT NOT NULL DEFAULT 'Current',
  fileLoco  TEXT NOT NULL DEFAULT '',
  CCLI      TEXT NOT NULL DEFAULT '',
  soundFile TEXT NOT NULL DEFAULT ''
);
CREATE INDEX songs_title ON songs(title);
-- The song list's order, with the listed fields riding along: the list is read
-- from this index alone, already sorted.
CREATE INDEX songs_list ON songs(title COLLATE NOCASE, ID, artist, dakey);

CREATE TABLE categories (
  ID          INTEGER PRIMARY KEY AUTOINCREMENT,
  name        TEXT NOT NULL DEFAULT '',
  description TEXT NOT NULL DEFAULT ''
);

CREATE TABLE played_on (
  ID          INTEGER PRIMARY KEY AUTOINCREMENT,
  title       TEXT NOT NULL DEFAULT '',
  played_date TEXT NOT NULL DEFAULT '',
  songID      INTEGER NOT NULL DEFAULT 0
);
-- played_date rides along so that last-played dates are read from the index alone.
CREATE INDEX played_on_songID ON played_on(songID, played_date);
CREATE INDEX played_on_played_date ON played_on(played_date);
-- The stored "mm/dd/yy" text does not sort as time does. This reads it as a
-- sortable day, yyyymmdd (90-99 as 19xx, 00-89 as 20xx), so that a range of
-- days reads only its own plays; songID and the text ride along for the play
-- history. The range queries repeat the expression word for word.
CREATE INDEX played_on_service_day ON played_on(
  (CASE WHEN played_date GLOB '[0-9][0-9]/[0-9][0-9]/[0-9][0-9]' THEN CASE WHEN substr(played_date, 7, 2) >= '90' THEN '19' ELSE '20' END || substr(played_date, 7, 2) || substr(played_date, 1, 2) || substr(played_date, 4, 2) END),
  songID, played_date);

-- Each song's latest play, kept by the triggers below so that the song list
-- reads one row a song instead of every play. day is the latest "mm/dd/yy"
-- play as yyyymmdd (0 when none); odd counts the song's plays written any
-- other way, whose dates the program reads itself.
CREATE TABLE last_played (
  songID INTEGER PRIMARY KEY,
  day    INTEGER NOT NULL DEFAULT 0,
  odd    INTEGER NOT NULL DEFAULT 0
);
-- Each play as last_played counts it, by the program's own date rule: a
-- "mm/dd/yy" text that is a day of the calendar (90-99 as 19xx, 00-89 as 20xx,
-- so every year divisible by 4 is a leap year) gives that day; "02/30/26" or
-- "13/45/20" gives none; any other text is odd. The months are counted here,
-- not by date(), which lets 30 February through.
CREATE VIEW play_days AS
  SELECT ID, songID,
         CASE WHEN shaped AND m BETWEEN 1 AND 12
                   AND d BETWEEN 1 AND CASE WHEN m = 2 THEN 28 + (y % 4 = 0) WHEN m = 4 OR m = 6 OR m = 9 OR m = 11 THEN 30 ELSE 31 END
              THEN (CASE WHEN y >= 90 THEN 1900 ELSE 2000 END + y) * 10000 + m * 100 + d ELSE 0 END AS day,
         NOT shaped AS odd
  FROM (SELECT ID, songID, played_date GLOB '[0-9][0-9]/[0-9][0-9]/[0-9][0-9]' AS shaped,
               CAST(substr(played_date, 1, 2) AS INTEGER) AS m, CAST(substr(played_date, 4, 2) AS INTEGER) AS d,
               CAST(substr(played_date, 7, 2) AS INTEGER) AS y
        FROM played_on);
-- A play that is neither a day nor odd leaves no row. INSERT OR REPLACE into
-- played_on would pass the delete trigger by: the program never uses it there.
CREATE TRIGGER last_played_insert AFTER INSERT ON played_on BEGIN
  INSERT INTO last_played (songID, day, odd)
    SELECT songID, day, odd FROM play_days WHERE ID = NEW.ID AND (day <> 0 OR odd <> 0)
    ON CONFLICT (songID) DO UPDATE SET day = max(day, excluded.day), odd = odd + excluded.odd;
END;
-- A deleted play changes the song's row only when it was odd or the latest;
-- then the row is counted again from the song's plays.
CREATE TRIGGER last_played_delete AFTER DELETE ON played_on
WHEN OLD.played_date NOT GLOB '[0-9][0-9]/[0-9][0-9]/[0-9][0-9]'
  OR OLD.played_date = (SELECT printf('%02d/%02d/%02d', day / 100 % 100, day % 100, day / 10000 % 100)
                        FROM last_played WHERE songID = OLD.songID)
BEGIN
  DELETE FROM last_played WHERE songID = OLD.songID;
  INSERT INTO last_played (songID, day, odd)
    SELECT songID, max(day), sum(odd) FROM play_days WHERE songID = OLD.songID GROUP BY songID
    HAVING max(day) <> 0 OR sum(odd) <> 0;
END;
CREATE TRIGGER last_played_update AFTER UPDATE OF songID, played_date ON played_on BEGIN
  DELETE FROM last_played WHERE songID IN (OLD.songID, NEW.songID);
  INSERT INTO last_played (songID, day, odd)
    SELECT songID, max(day), sum(odd) FROM play_days WHERE songID IN (OLD.songID, NEW.songID) GROUP BY songID
    HAVING max(day) <> 0 OR sum(odd) <> 0;
END;

CREATE TABLE prefs (
  var_name  TEXT NOT NULL PRIMARY KEY,
  var_value TEXT NOT NULL DEFAULT ''
);

CREATE TABLE notes (
  ID          INTEGER PRIMARY KEY AUTOINCREMENT,
  post_date   TEXT NOT NULL DEFAULT '',
  notes       TEXT NOT NULL DEFAULT '',
  notify_date TEXT NOT NULL DEFAULT ''
);

CREATE TABLE special_music (
  ID              INTEGER PRIMARY KEY AUTOINCREMENT,
  song_name       TEXT NOT NULL DEFAULT '',
  play_date       TEXT NOT NULL DEFAULT '',
  remind_schedule TEXT NOT NULL DEFAULT 'No',
  remind_interval TEXT NOT NULL DEFAULT '0'
);

CREATE TABLE personell (
  ID                INTEGER PRIMARY KEY AUTOINCREMENT,
  fName             TEXT NOT NULL DEFAULT '',
  lName             TEXT NOT NULL DEFAULT '',
  role              TEXT NOT NULL DEFAULT '',
  role2             TEXT NOT NULL DEFAULT '',
  role3             TEXT NOT NULL DEFAULT '',
  address           TEXT NOT NULL DEFAULT '',
  city              TEXT NOT NULL DEFAULT '',
  state             TEXT NOT NULL DEFAULT '',
  zip               TEXT NOT NULL DEFAULT '',
  phone             TEXT NOT NULL DEFAULT '',
  cell              TEXT NOT NULL DEFAULT '',
  email             TEXT NOT NULL DEFAULT '',
  vDays             TEXT NOT NULL DEFAULT '',
  excludeScheduling TEXT NOT NULL DEFAULT '0'
);

CREATE TABLE schedule (
  ID         INTEGER PRIMARY KEY AUTOINCREMENT,
  player     TEXT NOT NULL DEFAULT '',
  instrument TEXT NOT NULL DEFAULT '',
  pdate      TEXT NOT NULL DEFAULT ''
);

CREATE TABLE transpose (
  ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  colName   TEXT NOT NULL DEFAULT '',
  noteValue TEXT NOT NULL DEFAULT ''
);

-- Emptied with the rest of the data; nothing else reads it.
CREATE TABLE vacation (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  personID INTEGER NOT NULL DEFAULT 0,
  vdate    TEXT NOT NULL DEFAULT ''
);

INSERT INTO prefs (var_name, var_value) VALUES
  ('NotesOnStartUp', 'true'),
  ('DefaultSetList', ''),
  ('SchedOnStartUp', 'false'),
  ('ScedToUse', ''),
  ('SMTPauthentication', 'false'),
  ('POPauthentication', 'false'),
  ('EmailPassRemember', 'false'),
  ('EmailPassword', '');

INSERT INTO categories (name, description) VALUES ('Hymns', 'Traditional hymns');

-- The twelve semitones; pK holds the note K semitones above each rootnote
-- entry, nK the note K below.
INSERT INTO transpose (colName, noteValue) VALUES ('rootnote', 'C,C#:Db,D,D#:Eb,E,F,F#:Gb,G,G#:Ab,A,A#:Bb,B');
INSERT INTO transpose (colName, noteValue) VALUES ('p1', 'C#,D,Eb,E,F,F#,G,Ab,A,Bb,B,C');
INSERT INTO transpose (colName, noteValue) VALUES ('p2', 'D,Eb,E,F,F#,G,Ab,A,Bb,B,C,C#');
INSERT INTO transpose (colName, noteValue) VALUES ('p3', 'Eb,E,F,F#,G,Ab,A,Bb,B,C,C#,D');
INSERT INTO transpose (colName, noteValue) VALUES ('p4', 'E,F,F#,G,Ab,A,Bb,B,C,C#,D,Eb');
INSERT INTO transpose (colName, noteValue) VALUES ('p5', 'F,F#,G,Ab,A,Bb,B,C,C#,D,Eb,E');
INSERT INTO transpose (colName, noteValue) VALUES ('p6', 'F#,G,Ab,A,Bb,B,C,C#,D,Eb,E,F');
INSERT INTO transpose (colName, noteValue) VALUES ('p7', 'G,Ab,A,Bb,B,C,C#,D,Eb,E,F,F#');
INSERT INTO transpose (colName, noteValue) VALUES ('p8', 'Ab,A,Bb,B,C,C#,D,Eb,E,F,F#,G');
INSERT INTO transpose (colName, noteValue) VALUES ('p9', 'A,Bb,B,C,C#,D,Eb,E,F,F#,G,Ab');
INSERT INTO transpose (colName, noteValue) VALUES ('p10', 'Bb,B,C,C#,D,Eb,E,F,F#,G,Ab,A');
INSERT INTO transpose (colName, noteValue) VALUES ('p11', 'B,C,C#,D,Eb,E,F,F#,G,Ab,A,Bb');
INSERT INTO transpose (colName, noteValue) VALUES ('p12', 'C,C#,D,Eb,E,F,F#,G,Ab,A,Bb,B');
INSERT INTO transpose (colName, noteValue) VALUES ('n1', 'B,C,C#,D,Eb,E,F,F#,G,Ab,A,Bb');
INSERT INTO transpose (colName, noteValue) VALUES ('n2', 'Bb,B,C,C#,D,Eb,E,F,F#,G,Ab,A');
INSERT INTO transpose (colName, noteValue) VALUES ('n3', 'A,Bb,B,C,C#,D,Eb,E,F,F#,G,Ab');
INSERT INTO transpose (colName, noteValue) VALUES ('n4', 'Ab,A,Bb,B,C,C#,D,Eb,E,F,F#,G');
INSERT INTO transpose (colName, noteValue) VALUES ('n5', 'G,Ab,A,Bb,B,C,C#,D,Eb,E,F,F#');
INSERT INTO transpose (colName, noteValue) VALUES ('n6', 'F#,G,Ab,A,Bb,B,C,C#,D,Eb,E,F');
INSERT INTO transpose (colName, noteValue) VALUES ('n7', 'F,F#,G,Ab,A,Bb,B,C,C#,D,Eb,E');
INSERT INTO transpose (colName, noteValue) VALUES ('n8', 'E,F,F#,G,Ab,A,Bb,B,C,C#,D,Eb');
INSERT INTO transpose (colName, noteValue) VALUES ('n9', 'Eb,E,F,F#,G,Ab,A,Bb,B,C,C#,D');
INSERT INTO transpose (colName, noteValue) VALUES ('n10', 'D,Eb,E,F,F#,G,Ab,A,Bb,B,C,C#');
INSERT INTO transpose (colName, noteValue) VALUES ('n11', 'C#,D,Eb,E,F,F#,G,Ab,A,Bb,B,C');
INSERT INTO transpose (colName, noteValue) VALUES ('n12', 'C,C#,D,Eb,E,F,F#,G,Ab,A,Bb,B');
COMMIT;
