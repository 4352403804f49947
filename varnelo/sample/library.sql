-- Varnelo's sample data source: a small library of genres and books, made
-- up for the sample project (library.wme). The build turns it into
-- Sample/library.db beside the program.
CREATE TABLE genres(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL
);
CREATE TABLE books(
    id INTEGER PRIMARY KEY,
    genre_id INTEGER NOT NULL REFERENCES genres(id),
    title TEXT NOT NULL,
    author TEXT NOT NULL,
    year INTEGER
);
INSERT INTO genres VALUES
    (1, 'Poetry'),
    (2, 'Travel'),
    (3, 'Science');
INSERT INTO books VALUES
    (1, 1, 'Salt and Lanterns', 'Mira Okonska', 1998),
    (2, 1, 'Nine Winter Songs', 'Tomas Verhal', 2004),
    (3, 2, 'The Long Road to Kessa', 'Ilse Moravec', 2011),
    (4, 2, 'Rivers Without Bridges', 'Dario Penn', 1987),
    (5, 2, 'A Week in the Salt Hills', 'Ilse Moravec', 2016),
    (6, 3, 'Counting the Stars by Hand', 'Rena Adler', 2002),
    (7, 3, 'Small Machines', 'Jon Ekberg', 2019);
