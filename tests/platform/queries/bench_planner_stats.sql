-- The planner statistics ANALYZE finds on the benchmark's generated database (one million
-- sightings, 50,000 visits, 3,000 minor areas, 1,000 species; bench/gen_bench_db.cpp). The
-- query-plan test checks every report query under these as well as under the statistics the
-- sighting databases ship. Made with: scripts/bench.sh once, then
--   cp build/bench/BENCH.DTB /tmp/a.db && sqlite3 /tmp/a.db ANALYZE \
--     "SELECT tbl, idx, stat FROM sqlite_stat1 ORDER BY 1, 2"
-- An index the schema gains needs its row here too.
DELETE FROM sqlite_stat1;
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES
  ('CENSUS', 'CENSUSX', '50000 1'),
  ('CENSUS', 'CENSUSX2', '50000 25 1'),
  ('CENSUS', 'CENSUSX3', '50000 5'),
  ('CONTINENT', 'CONTINENTX', '8 1'),
  ('COUNTRY', 'COUNTRYX', '310 1'),
  ('COUNTRY', 'COUNTRYX2', '310 39'),
  ('DOCUMENTATION', 'DOCUMENTATIONX', '200 2 1'),
  ('FAMILY', 'FAMILYX', '116 1'),
  ('LINK', 'LINKX', '2476 2 1'),
  ('LINK', 'LINKX2', '2476 2'),
  ('LIST_NAME', 'LISTX', '2 1'),
  ('MAJOR_AREA', 'MAJX', '364 1'),
  ('MAJOR_AREA', 'MAJX2', '364 6 1'),
  ('MAJOR_AREA', 'MAJX3', '364 1'),
  ('MAJOR_AREA_TYPE', 'MATX', '8 1'),
  ('MINOR_AREA', 'MINX', '3000 1'),
  ('MINOR_AREA', 'MINX2', '3000 10 1'),
  ('MINOR_AREA_TYPE', 'MNTX', '14 1'),
  ('SIGHTING', 'SIGHTINGX', '1000000 20 1 1'),
  ('SIGHTING', 'SIGHTINGX2', '1000000 1000'),
  ('SIGHTING', 'SIGHTINGX3', '1000000 509 3'),
  ('SIGHTING', 'SIGHTINGX4', '125024 3 2 1 1 1'),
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
