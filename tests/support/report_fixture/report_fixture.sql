-- The shared report fixture: a small sighting database every report test starts from.
-- Run on the shipped schema. Five species (two share a CLO, one is not on the life list,
-- names sort differently from CLO), three sites (CAPE encloses HIGBE), two major and four
-- minor areas with their types, one country and continent, eleven census visits over
-- 2021, 2022 and 2024 (2023 is a gap), remarks set and Null, Null weather and observers,
-- and one documentation record.

INSERT INTO CONTINENT VALUES ('NA', 'North America');
INSERT INTO CONTINENT VALUES ('EU', 'Europe');
INSERT INTO COUNTRY VALUES ('USA', 'NA', 'United States of America');

INSERT INTO MAJOR_AREA_TYPE VALUES ('ST', 'State');
INSERT INTO MINOR_AREA_TYPE VALUES ('CTY', 'County');
INSERT INTO MINOR_AREA_TYPE VALUES ('NWR', 'Refuge');

INSERT INTO MAJOR_AREA VALUES (1, 'USA', 'ST', 'New Jersey');
INSERT INTO MAJOR_AREA VALUES (2, 'USA', 'ST', 'Pennsylvania');
INSERT INTO MINOR_AREA VALUES (1, 'Cape May', 1, 'CTY');
INSERT INTO MINOR_AREA VALUES (2, 'Atlantic', 1, 'CTY');
INSERT INTO MINOR_AREA VALUES (3, 'Forsythe', 1, 'NWR');
INSERT INTO MINOR_AREA VALUES (4, 'Berks', 2, 'CTY');

INSERT INTO FAMILY VALUES ('ANAT', 'Ducks and Geese');
INSERT INTO FAMILY VALUES ('PARU', 'Chickadees');
INSERT INTO FAMILY VALUES ('STRI', 'Owls');

-- CLO order: Snow Goose, Mallard and Wood Duck (both 20), Snowy Owl, Carolina Chickadee.
INSERT INTO SPECIES VALUES (1, 10, 'Y', 'Snow Goose', 'Anser caerulescens', 'ANAT');
INSERT INTO SPECIES VALUES (2, 20, 'Y', 'Mallard', 'Anas platyrhynchos   ', 'ANAT');
INSERT INTO SPECIES VALUES (3, 20, 'N', 'Wood Duck', 'Aix sponsa', 'ANAT');
INSERT INTO SPECIES VALUES (4, 30, 'Y', 'Snowy Owl', 'Bubo scandiacus', 'STRI');
INSERT INTO SPECIES VALUES (5, 40, 'Y', 'Carolina Chickadee', 'Poecile carolinensis', 'PARU');

INSERT INTO LIST_NAME VALUES ('LF', 'My Life List');
INSERT INTO LIST_NAME VALUES ('NA', 'North American List');
INSERT INTO SPECIES_LIST VALUES ('NA', 1);
INSERT INTO SPECIES_LIST VALUES ('NA', 2);
INSERT INTO SPECIES_LIST VALUES ('NA', 3);
INSERT INTO SPECIES_LIST VALUES ('NA', 5);

INSERT INTO SITE VALUES ('CAPE', 'Cape May Peninsula');
INSERT INTO SITE VALUES ('HIGBE', 'Higbee Beach');
INSERT INTO SITE VALUES ('BLUE', 'Blue Marsh Lake');
INSERT INTO SITE_LOCATION VALUES ('CAPE', 1);
INSERT INTO SITE_LOCATION VALUES ('CAPE', 2);
INSERT INTO SITE_LOCATION VALUES ('HIGBE', 1);
INSERT INTO SITE_LOCATION VALUES ('BLUE', 4);
INSERT INTO LINK VALUES ('CAPE', 'CAPE');
INSERT INTO LINK VALUES ('CAPE', 'HIGBE');
INSERT INTO LINK VALUES ('HIGBE', 'HIGBE');
INSERT INTO LINK VALUES ('BLUE', 'BLUE');

INSERT INTO CENSUS VALUES (1, 'CAPE', '2021-01-09', 'Clear, cold', 'J. Doe, A. Smith');
INSERT INTO CENSUS VALUES (2, 'HIGBE', '2021-05-15', NULL, NULL);
INSERT INTO CENSUS VALUES (3, 'BLUE', '2021-10-02', 'Overcast', 'J. Doe');
INSERT INTO CENSUS VALUES (4, 'CAPE', '2022-01-08', 'Snow', 'A. Smith');
INSERT INTO CENSUS VALUES (5, 'BLUE', '2022-03-19', NULL, 'J. Doe');
INSERT INTO CENSUS VALUES (6, 'HIGBE', '2022-09-24', 'Fair', NULL);
INSERT INTO CENSUS VALUES (7, 'CAPE', '2022-12-31', 'Wind NW', 'J. Doe, B. Lee');
INSERT INTO CENSUS VALUES (8, 'BLUE', '2024-02-10', 'Clear', 'B. Lee');
INSERT INTO CENSUS VALUES (9, 'CAPE', '2024-05-11', NULL, NULL);
INSERT INTO CENSUS VALUES (10, 'HIGBE', '2024-05-11', 'Rain', 'A. Smith');
INSERT INTO CENSUS VALUES (11, 'CAPE', '2024-11-30', 'Cloudy', 'J. Doe');

INSERT INTO SIGHTING VALUES (1, 1, 1, 2500, 'Large flock over the marsh');
INSERT INTO SIGHTING VALUES (1, 2, 2, 14, NULL);
INSERT INTO SIGHTING VALUES (2, 2, 1, 3, NULL);
INSERT INTO SIGHTING VALUES (2, 5, 1, 2, 'Pair at the feeder');
INSERT INTO SIGHTING VALUES (3, 2, 4, 40, NULL);
INSERT INTO SIGHTING VALUES (4, 4, 2, 1, 'Immature on the dunes, seen from the jetty at dawn');
INSERT INTO SIGHTING VALUES (4, 1, 1, 1200, NULL);
INSERT INTO SIGHTING VALUES (5, 2, 4, 22, NULL);
INSERT INTO SIGHTING VALUES (5, 3, 4, 2, 'Drake in the cove');
INSERT INTO SIGHTING VALUES (6, 5, 1, 6, NULL);
INSERT INTO SIGHTING VALUES (7, 1, 2, 30000, 'Estimate');
INSERT INTO SIGHTING VALUES (8, 2, 4, 17, NULL);
INSERT INTO SIGHTING VALUES (9, 4, 1, 1, NULL);
INSERT INTO SIGHTING VALUES (10, 5, 1, 4, NULL);
INSERT INTO SIGHTING VALUES (11, 1, 2, 850, 'Blue morph among them');

INSERT INTO DOCUMENTATION (RECORD_NO, SPECIES_ID, DATE, LOCATION, DESCRIPTION, NAME)
    VALUES (1, 4, '2022-01-08', 'Dunes north of the jetty', 'Large white owl with dark barring.', 'J. Doe');
