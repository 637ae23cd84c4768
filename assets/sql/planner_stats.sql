-- Planner statistics shipped in the sighting databases: what ANALYZE finds on a lifetime
-- of records (a million sightings, 50,000 visits, 3,000 minor areas, 1,000 species, 2,000
-- sites). The program never runs ANALYZE, and statistics of the near-empty shipped tables
-- would lead the planner astray once the user's records grow; these keep report joins
-- starting from the narrow side. An index the schema gains needs its row here.
ANALYZE sqlite_schema;
DELETE FROM sqlite_stat1;
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES
  ('CENSUS', 'CENSUSX', '50000 1'),
  ('CENSUS', 'CENSUSX2', '50000 25 1'),
  ('CENSUS', 'CENSUSX3', '50000 5'),
  ('CONTINENT', 'CONTINENTX', '8 1'),
  ('COUNTRY', 'COUNTRYX', '60 1'),
  ('COUNTRY', 'COUNTRYX2', '60 8'),
  ('DOCUMENTATION', 'DOCUMENTATIONX', '200 2 1'),
  ('FAMILY', 'FAMILYX', '116 1'),
  ('LINK', 'LINKX', '2476 2 1'),
  ('LINK', 'LINKX2', '2476 2'),
  ('LIST_NAME', 'LISTX', '2 1'),
  ('MAJOR_AREA', 'MAJX', '300 1'),
  ('MAJOR_AREA', 'MAJX2', '300 5 1'),
  ('MAJOR_AREA', 'MAJX3', '300 1'),
  ('MAJOR_AREA_TYPE', 'MATX', '8 1'),
  ('MINOR_AREA', 'MINX', '3000 1'),
  ('MINOR_AREA', 'MINX2', '3000 10 1'),
  ('MINOR_AREA_TYPE', 'MNTX', '14 1'),
  ('SIGHTING', 'SIGHTINGX', '1000000 20 1 1'),
  ('SIGHTING', 'SIGHTINGX2', '1000000 1000'),
  ('SIGHTING', 'SIGHTINGX3', '1000000 509 3'),
  ('SIGHTING', 'SIGHTINGX4', '125000 3 2 1 1 1'),
  ('SIGHTING', 'SIGHTINGX5', '1000000 509 3 1'),
  ('SITE', 'SITEX', '2000 1'),
  ('SITE_LOCATION', 'SITE_LX', '3213 2 1'),
  ('SITE_LOCATION', 'SITE_LX2', '3213 2'),
  ('SPECIES', 'SPECIESX', '1000 1'),
  ('SPECIES', 'SPECIESX2', '1000 1'),
  ('SPECIES', 'SPECIESX3', '1000 1000 1'),
  ('SPECIES', 'SPECIESX4', '1000 9'),
  ('SPECIES_LIST', 'SLX', '684 684 1'),
  ('SPECIES_LIST', 'SLX2', '684 1');
