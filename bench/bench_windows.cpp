// Times the opening of each window on the generated lifetime database, off-screen, through
// the program's own window classes: the census window, the observation window on the busiest
// visit, the documentation window from it, the reference-data editor and each of its table
// modes, the site areas and site links of the busiest site, the reports window and the
// reference book. Beside each, the best plain SQLite code reading what the window shows
// first. One line per window ending in the ratio; the target is under 300 ms a window.
// Last, a MIDI song of three minutes made ready to play through FluidSynth beside the song's
// own length, and a WAVE recording of three minutes made ready to play, as it is and for a
// device that wants 48 kHz, and the same sound as a video's, beside plain libsndfile reading the
// same file; the target is well under a second for the MIDI song and 50 ms for the recording
// and the video.
//
//   bench_windows <database> [--reps <n>]
//
// The database is copied into a temporary program folder (with the shipped reference book
// the build made), so nothing a window writes reaches the generated file.

#include "data/brelmond.h"
#include "data/window_names.h"
#include "documentation/frmdocumentation.h"
#include "entry/frmcensusdata.h"
#include "entry/frmsightingdata.h"
#include "refdata/frmlinkdata.h"
#include "refdata/frmplacedata.h"
#include "media/avi_sound.h"
#include "media/sound_server_media.h"
#include "media/wave_song.h"
#include "refdata/frmrefdata.h"
#include "program_forms.h"
#include "sys/settings_store.h"
#include "ui/data_control.h"

#include "avi_file.h"
#include "bench_support.h"
#include "raw_sqlite.h"

#include <sndfile.h>

#include <QDataStream>
#include <QFile>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

struct Timing
{
    double program = 1e300;
    double plain = 1e300;
};

// Every row of a plain query read to its end; the number of rows.
long plain_rows(raw::Db &db, const std::string &sql)
{
    raw::Stmt st(db, sql);
    long n = 0;
    while (st.step())
        n += st.bytes_at(0) >= 0 ? 1 : 0;
    return n;
}

double plain_time(raw::Db &db, const std::vector<std::string> &queries)
{
    const auto t0 = Clock::now();
    for (const std::string &sql : queries)
        plain_rows(db, sql);
    return bench::ms_since(t0);
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

int slow = 0;

void report(const char *name, const Timing &t)
{
    if (t.program >= 300)
        ++slow;
    std::printf("%-22s window opens: program %.1f ms, plain SQLite %.1f ms, ratio %.2f\n", name, t.program, t.plain,
                t.program / t.plain);
}

// The time the program takes to read a song's file as the book's open does, ready to play (the
// sound server is reached meanwhile, and not timed here).
double song_open_ms(const QString &path, const char *type)
{
    const auto t0 = Clock::now();
    const media::OpenedSong opened = media::open_song(path, QLatin1String(type), media::default_sound_font());
    if (opened.error != media::ErrNone)
        raw::die("a three-minute song did not open");
    return bench::ms_since(t0);
}

// A MIDI file of three minutes at 120 quarter notes a minute, as a song in a book might be
// arranged at its richest: a flute melody of eighths, string chords, a bass line and drums.
QByteArray three_minute_song()
{
    constexpr int kTicks = 96; // a quarter note
    constexpr int kQuarters = 360;
    struct Event
    {
        int tick;
        QByteArray bytes;
    };
    const auto note = [](std::vector<Event> &track, int channel, int key, int at, int length, int velocity) {
        const auto event = [](int status, int key, int velocity) {
            QByteArray b;
            return b.append(char(status)).append(char(key)).append(char(velocity));
        };
        track.push_back({at, event(0x90 | channel, key, velocity)});
        track.push_back({at + length, event(0x80 | channel, key, 0)});
    };
    std::vector<std::vector<Event>> tracks(4);
    tracks[0].push_back({0, QByteArray::fromHex("ff510307a120")}); // 500,000 us a quarter note
    tracks[0].push_back({0, QByteArray::fromHex("c049")});         // flute
    tracks[1].push_back({0, QByteArray::fromHex("c130")});         // strings
    tracks[2].push_back({0, QByteArray::fromHex("c220")});         // acoustic bass
    const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12};
    const int roots[] = {48, 53, 55, 48, 57, 53, 55, 55};
    for (int q = 0; q < kQuarters; ++q) {
        const int at = q * kTicks;
        const int root = roots[(q / 4) % 8];
        for (int e = 0; e < 2; ++e)
            note(tracks[0], 0, 72 + scale[(q * 3 + e * 5) % 8], at + e * kTicks / 2, kTicks / 2 - 4, 90);
        if (q % 2 == 0)
            for (int third : {0, 4, 7})
                note(tracks[1], 1, root + 12 + third, at, 2 * kTicks - 8, 60);
        note(tracks[2], 2, root - 12 + (q % 2 ? 7 : 0), at, kTicks - 8, 80);
        note(tracks[3], 9, q % 2 ? 38 : 36, at, kTicks / 2, 100); // snare, bass drum
        for (int e = 0; e < 2; ++e)
            note(tracks[3], 9, 42, at + e * kTicks / 2, kTicks / 4, 70); // closed hi-hat
    }
    QByteArray file("MThd");
    QDataStream out(&file, QIODevice::Append);
    out << quint32(6) << quint16(1) << quint16(tracks.size()) << quint16(kTicks);
    for (std::vector<Event> &track : tracks) {
        std::stable_sort(track.begin(), track.end(),
                         [](const Event &a, const Event &b) { return a.tick < b.tick; });
        QByteArray events;
        int tick = 0;
        for (const Event &e : track) {
            quint32 delta = quint32(e.tick - tick);
            tick = e.tick;
            QByteArray vlq(1, char(delta & 0x7F));
            while ((delta >>= 7) != 0)
                vlq.prepend(char((delta & 0x7F) | 0x80));
            events.append(vlq).append(e.bytes);
        }
        events.append(QByteArray::fromHex("00ff2f00"));
        out.writeRawData("MTrk", 4);
        out << quint32(events.size());
        out.writeRawData(events.constData(), int(events.size()));
    }
    return file;
}

} // namespace

int main(int argc, char **argv)
{
    bench::use_offscreen_platform();
    // The off-screen platform says so each time a window is raised or sized; nothing else.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &msg) {
        if (!msg.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    QApplication app(argc, argv);
    if (argc < 2)
        raw::die("usage: bench_windows <database> [--reps <n>]");
    const int reps = bench::reps_argument(argc, argv, 3);

    QTemporaryDir folder, settings;
    bench::set_up_program(folder);
    sys::set_settings_folder(settings.path());
    const QString database = folder.filePath(QStringLiteral("BRELMOND.DTB"));
    const QString built = QStringLiteral(BRELMONDE_SHIPPED_DIR "/");
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), database)
        || !QFile::copy(built + QStringLiteral("BMREF.MDB"), folder.filePath(QStringLiteral("BMREF.MDB"))))
        raw::die("cannot copy the database or the reference book (build the shipped files first)");
    raw::Db db(database.toStdString(), SQLITE_OPEN_READONLY);
    db.read_like_the_program();
    const auto text = [&db](const std::string &sql) {
        raw::Stmt st(db, sql);
        return st.step() ? st.text_at(0) : std::string();
    };
    using namespace BRELMOND;
    DB_PATH = database;
    DEFAULT_LIST_ID = QStringLiteral("NA");
    DATA_ENTRY_MODE = QStringLiteral("L");
    SPECIES_ENTRY_MODE = QStringLiteral("C");
    OBS_LIST_MODE = QStringLiteral("D");
    // The windows open by name, as the program opens them.
    register_program_forms();

    // The census window opens on the visits in date order and shows the newest.
    {
        Timing t;
        for (int r = 0; r < reps; ++r) {
            t.plain = std::min(t.plain,
                               plain_time(db, {"SELECT C.*, S.SITE_NAME FROM CENSUS C JOIN SITE S ON "
                                               "S.SITE_ID = C.SITE_ID ORDER BY C.DATE, C.CENSUS_ID",
                                               "SELECT SITE_ID, SITE_NAME FROM SITE ORDER BY SITE_NAME"}));
            const auto t0 = Clock::now();
            ui::Form *w = ui::show_form(windows::kCensusData);
            if (!w)
                raw::die("the census window did not open");
            t.program = std::min(t.program, bench::ms_since(t0));
            w->Unload();
            settle();
        }
        report("FRMCENSUSDATA", t);
    }

    // The observation window on the visit with the most sightings, then the documentation
    // window from its row.
    {
        const std::string census = text("SELECT CENSUS_ID FROM SIGHTING GROUP BY CENSUS_ID ORDER BY COUNT(*) DESC LIMIT 1");
        Timing sightings, documents;
        for (int r = 0; r < reps; ++r) {
            sightings.plain = std::min(
                sightings.plain,
                plain_time(db, {"SELECT S.*, SP.SPEC_NAME, M.MIN_AREA_NAME FROM SIGHTING S JOIN SPECIES SP ON "
                                "SP.SPECIES_ID = S.SPECIES_ID JOIN MINOR_AREA M ON M.MINOR_AREA_ID = S.MINOR_AREA_ID "
                                "WHERE S.CENSUS_ID = " + census + " ORDER BY SP.CLO",
                                "SELECT SP.SPEC_NAME, SP.SPECIES_ID FROM SPECIES SP JOIN SPECIES_LIST L ON "
                                "L.SPECIES_ID = SP.SPECIES_ID WHERE L.LIST_ID = 'NA' ORDER BY SP.SPEC_NAME"}));
            documents.plain = std::min(documents.plain,
                                       plain_time(db, {"SELECT D.*, SP.SPEC_NAME FROM DOCUMENTATION D JOIN SPECIES SP "
                                                       "ON SP.SPECIES_ID = D.SPECIES_ID ORDER BY D.RECORD_NO"}));
            auto *c = dynamic_cast<entry::FRMCENSUSDATA *>(ui::show_form(windows::kCensusData));
            if (!c)
                raw::die("the census window did not open");
            c->DTACENSUS->Recordset().FindFirst(QStringLiteral("CENSUS_ID = ") + QString::fromStdString(census));
            auto t0 = Clock::now();
            c->CMDFORM_Click();
            entry::FRMSIGHTINGDATA *s = entry::FRMSIGHTINGDATA::instance();
            if (!s || !s->isVisible())
                raw::die("the observation window did not open");
            sightings.program = std::min(sightings.program, bench::ms_since(t0));
            t0 = Clock::now();
            s->MNUDOC_Click();
            auto *d = documentation::FRMDOCUMENTATION::instance();
            if (!d || !d->isVisible())
                raw::die("the documentation window did not open");
            documents.program = std::min(documents.program, bench::ms_since(t0));
            d->Unload();
            s->Unload();
            c->Unload();
            settle();
        }
        report("FRMSIGHTINGDATA", sightings);
        report("FRMDOCUMENTATION", documents);
    }

    // The reference-data editor, each of its table modes, and the site areas and links of
    // the busiest site.
    {
        const std::string site = text("SELECT SITE_ID FROM CENSUS GROUP BY SITE_ID ORDER BY COUNT(*) DESC LIMIT 1");
        const char *const modes[][2] = {{"FAMILY", "SELECT * FROM FAMILY ORDER BY FAMILY_NAME"},
                                        {"SPECIES", "SELECT * FROM SPECIES ORDER BY SPEC_NAME"},
                                        {"NLIST", "SELECT * FROM LIST_NAME ORDER BY LIST_NAME"},
                                        {"SLIST", "SELECT * FROM SPECIES_LIST ORDER BY LIST_ID"},
                                        {"MAJOR", "SELECT * FROM MAJOR_AREA ORDER BY MAJ_AREA_NAME"},
                                        {"MAJORT", "SELECT * FROM MAJOR_AREA_TYPE ORDER BY TYPE_DESC"},
                                        {"MINOR", "SELECT * FROM MINOR_AREA ORDER BY MIN_AREA_NAME"},
                                        {"MINORT", "SELECT * FROM MINOR_AREA_TYPE ORDER BY TYPE_DESC"},
                                        {"SITE", "SELECT * FROM SITE ORDER BY SITE_NAME"},
                                        {"COUNTRY", "SELECT * FROM COUNTRY ORDER BY NAME_OF_COUNTRY"}};
        Timing editor, areas, links;
        std::vector<Timing> tables(std::size(modes));
        for (int r = 0; r < reps; ++r) {
            editor.plain = std::min(editor.plain, plain_time(db, {modes[8][1]}));
            auto t0 = Clock::now();
            auto *w = dynamic_cast<refdata::FRMREFDATA *>(ui::show_form(windows::kRefData));
            if (!w)
                raw::die("the reference-data editor did not open");
            editor.program = std::min(editor.program, bench::ms_since(t0));
            for (size_t m = 0; m < std::size(modes); ++m) {
                tables[m].plain = std::min(tables[m].plain, plain_time(db, {modes[m][1]}));
                // From another table, so each mode is a real switch.
                w->open_table(QString::fromLatin1(m == 0 ? "COUNTRY" : "FAMILY"));
                t0 = Clock::now();
                w->open_table(QString::fromLatin1(modes[m][0]));
                tables[m].program = std::min(tables[m].program, bench::ms_since(t0));
            }
            CURRENT_SITE_ID = QString::fromStdString(site);
            areas.plain = std::min(
                areas.plain, plain_time(db, {"SELECT * FROM SITE_LOCATION WHERE SITE_ID = '" + site + "'",
                                             "SELECT MAJ_AREA_NAME, MAJ_AREA_ID FROM MAJOR_AREA ORDER BY MAJ_AREA_NAME",
                                             "SELECT MIN_AREA_NAME, MINOR_AREA_ID, MAJ_AREA_ID FROM MINOR_AREA ORDER "
                                             "BY MAJ_AREA_ID, MIN_AREA_NAME"}));
            t0 = Clock::now();
            if (!refdata::SHOW_SITE_AREAS())
                raw::die("the site areas window did not open");
            areas.program = std::min(areas.program, bench::ms_since(t0));
            refdata::FRMPLACEDATA::instance()->Unload();
            links.plain = std::min(links.plain,
                                   plain_time(db, {"SELECT * FROM LINK WHERE SITE1 = '" + site + "'",
                                                   "SELECT SITE_NAME, SITE_ID FROM SITE ORDER BY SITE_NAME"}));
            t0 = Clock::now();
            if (!refdata::SHOW_SITE_LINKS())
                raw::die("the site links window did not open");
            links.program = std::min(links.program, bench::ms_since(t0));
            refdata::FRMLINKDATA::instance()->Unload();
            w->Unload();
            settle();
        }
        report("FRMREFDATA", editor);
        for (size_t m = 0; m < std::size(modes); ++m)
            report((std::string("FRMREFDATA ") + modes[m][0]).c_str(), tables[m]);
        report("FRMPLACEDATA", areas);
        report("FRMLINKDATA", links);
    }

    // The reports window (its choosers fill when a report is first chosen: bench_panel), and
    // the reference book on its first account.
    {
        Timing reportsWindow, book;
        raw::Db ref(folder.filePath(QStringLiteral("BMREF.MDB")).toStdString(), SQLITE_OPEN_READONLY);
        for (int r = 0; r < reps; ++r) {
            reportsWindow.plain = std::min(
                reportsWindow.plain,
                plain_time(db, {"SELECT COUNT(*) FROM SITE", "SELECT COUNT(*) FROM SPECIES",
                                "SELECT COUNT(*) FROM MAJOR_AREA", "SELECT COUNT(*) FROM CENSUS"}));
            auto t0 = Clock::now();
            ui::Form *w = ui::show_form(windows::kReportsMenu);
            if (!w)
                raw::die("the reports window did not open");
            reportsWindow.program = std::min(reportsWindow.program, bench::ms_since(t0));
            w->Unload();
            settle();
            book.plain = std::min(book.plain,
                                  plain_time(ref, {"SELECT SP.*, F.FAMILY_NAME FROM SPECIES SP JOIN FAMILY "
                                                   "F ON F.FAMILY_ID = SP.FAMILY_ID ORDER BY SP.CLO"}));
            t0 = Clock::now();
            ui::Form *b = ui::show_form(windows::kRefBook);
            if (!b)
                raw::die("the reference book did not open");
            book.program = std::min(book.program, bench::ms_since(t0));
            b->Unload();
            settle();
        }
        report("FRMREPORTSMENU", reportsWindow);
        report("FRMREFBOOK", book);
    }
    close_all_databases();
    std::printf("windows over 300 ms: %d\n", slow);

    // A MIDI song of three minutes opened as the book opens a song: the sound font loaded, the
    // file read and its start rendered through FluidSynth; then, for the record, the time
    // its own thread takes to render the whole song.
    bool songSlow = false;
    {
        constexpr double kSongMs = 180000;
        const QString path = folder.filePath(QStringLiteral("SONG3MIN.MID"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(three_minute_song()) < 0)
            raw::die("cannot write the three-minute song");
        f.close();
        double ready = 1e300, whole = 1e300;
        for (int r = 0; r < reps; ++r) {
            ready = std::min(ready, song_open_ms(path, "sequencer"));
            media::MidiSong song;
            const auto t0 = Clock::now();
            song.open(path, media::default_sound_font());
            const size_t samples = song.wait_for_all().size();
            whole = std::min(whole, bench::ms_since(t0));
            const double songMs = double(samples) / media::kMidiChannels / media::kMidiSampleRate * 1000;
            if (std::abs(songMs - kSongMs) > 500)
                raw::die("the three-minute song was not rendered to its length");
        }
        songSlow = ready >= 1000;
        std::printf(
            "MIDI song of 3:00      ready to play: program %.1f ms (rendered whole in %.1f ms while it "
            "plays), the song itself %.1f ms, ratio %.4f\n",
            ready, whole, kSongMs, ready / kSongMs);
    }

    // A WAVE recording of three minutes (16-bit stereo at 44.1 kHz, as a CD track would be
    // kept) opened as the book opens a song: the header read and the first block decoded, for
    // a device that takes the recording as it is and for one that wants 48 kHz; then, for the
    // record, the time the whole recording takes to be decoded (and resampled) as it plays.
    // Beside them, plain libsndfile reading the same file into memory.
    {
        constexpr int kRate = 44100;
        constexpr sf_count_t kFrames = sf_count_t(180) * kRate;
        const QString path = folder.filePath(QStringLiteral("SONG3MIN.WAV"));
        {
            SF_INFO info{};
            info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
            info.channels = 2;
            info.samplerate = kRate;
            SNDFILE *out = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
            if (!out)
                raw::die("cannot write the three-minute recording");
            std::vector<float> second(size_t(kRate) * 2);
            for (int s = 0; s < 180; ++s) {
                for (int i = 0; i < kRate; ++i)
                    second[size_t(i) * 2] = second[size_t(i) * 2 + 1] = float(
                        0.5 * std::sin(6.2831853 * (1000 + 10 * s) * i / kRate));
                sf_writef_float(out, second.data(), kRate);
            }
            sf_close(out);
        }
        double plain = 1e300;
        for (int r = 0; r < reps; ++r) {
            const auto t0 = Clock::now();
            SF_INFO info{};
            SNDFILE *in = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
            std::vector<float> samples(size_t(info.frames) * size_t(info.channels));
            const sf_count_t got = in ? sf_readf_float(in, samples.data(), info.frames) : 0;
            if (in)
                sf_close(in);
            plain = std::min(plain, bench::ms_since(t0));
            if (got != kFrames)
                raw::die("the three-minute recording was not read to its length");
        }
        QAudioFormat asItIs;
        asItIs.setSampleRate(kRate);
        asItIs.setChannelCount(2);
        asItIs.setSampleFormat(QAudioFormat::Float);
        QAudioFormat at48 = asItIs;
        at48.setSampleRate(48000);
        struct Case
        {
            const char *name;
            QAudioFormat device;
            const char *work;
        };
        for (const Case &c : {Case{"WAV song of 3:00      ", asItIs, "decoded"},
                              Case{"WAV song of 3:00 at 48k", at48, "decoded and resampled"}}) {
            double ready = 1e300, whole = 1e300;
            for (int r = 0; r < reps; ++r) {
                ready = std::min(ready, song_open_ms(path, "waveaudio"));
                const auto t0 = Clock::now();
                auto song = std::make_shared<media::WaveSong>();
                if (song->open(path) != media::ErrNone)
                    raw::die("the three-minute recording did not open");
                media::SongStream stream(song, c.device);
                qint64 bytes = 0;
                while (const qint64 n = stream.read(1 << 16).size())
                    bytes += n;
                whole = std::min(whole, bench::ms_since(t0));
                if (std::abs(double(bytes) / c.device.bytesPerFrame() / c.device.sampleRate() - 180) > 0.1)
                    raw::die("the three-minute recording was not converted to its length");
            }
            songSlow = songSlow || ready >= 50;
            std::printf("%s ready to play: program %.1f ms (%s whole in %.1f ms while it plays), plain "
                        "libsndfile read %.1f ms, ratio %.3f\n",
                        c.name, ready, c.work, whole, plain, ready / plain);
        }

        // The same three minutes as the sound of a video, between pictures of 12 KB at 25 a
        // second (86 MB), opened as the book opens a song: the headers and the index read, a
        // few of the chunks it gives checked, the first block decoded; and the same without an
        // index, its movie walked a chunk header at a time. Then, for the record, the time the
        // whole sound takes to be read from its chunks and decoded as it plays.
        const QByteArray wave = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        AviContents video;
        video.soundFormat = riff_chunk_body(wave, "fmt ");
        video.sound = riff_chunk_body(wave, "data");
        video.pictures = 180 * 25;
        video.pictureBytes = 12000;
        video.soundChunk = kRate * 4 / 25;
        for (const auto &[name, index] : {std::pair("AVI song of 3:00      ", AviContents::OldIndex),
                                          std::pair("AVI song of 3:00 walked", AviContents::NoIndex)}) {
            video.index = index;
            const QString avi = folder.filePath(QStringLiteral("SONG3MIN.AVI"));
            {
                QFile f(avi);
                if (!f.open(QIODevice::WriteOnly) || f.write(avi_file(video)) < 0)
                    raw::die("cannot write the three-minute video");
            }
            double ready = 1e300, whole = 1e300;
            for (int r = 0; r < reps; ++r) {
                ready = std::min(ready, song_open_ms(avi, "avivideo"));
                const auto t0 = Clock::now();
                auto song = std::make_shared<media::WaveSong>();
                if (song->open_image(media::AviSound::open(avi)) != media::ErrNone)
                    raw::die("the three-minute video did not open");
                media::SongStream stream(song, asItIs);
                qint64 bytes = 0;
                while (const qint64 n = stream.read(1 << 16).size())
                    bytes += n;
                whole = std::min(whole, bench::ms_since(t0));
                if (std::abs(double(bytes) / asItIs.bytesPerFrame() / asItIs.sampleRate() - 180) > 0.1)
                    raw::die("the three-minute video was not decoded to its length");
            }
            songSlow = songSlow || ready >= 50;
            std::printf("%s ready to play: program %.1f ms (decoded whole in %.1f ms while it plays), plain "
                        "libsndfile read %.1f ms, ratio %.3f\n",
                        name, ready, whole, plain, ready / plain);
        }
    }
    return slow == 0 && !songSlow ? 0 : 1;
}
