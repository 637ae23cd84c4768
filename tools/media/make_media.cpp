// make_media DRIVE_FOLDER
//
// Makes the sample book's media drive: the pictures (IMAGES) and range maps (MAPS), drawn
// here, and the songs (SONGS), synthesised here, under the names the sample's IMAGE_INDEX,
// MAP_INDEX and SONG_INDEX rows give them. Everything is made from nothing but code, and kept
// small so the build stays quick. On purpose the drive also holds a picture that is not a
// picture (HERG_2.PNG), a song as a MIDI file, one as a video (GBHE.AVI) and one whose kind the book
// cannot play (BAEA.SND); OSPR_2.PNG is left out.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

// ---- Pictures ------------------------------------------------------------------------------

const int kPictureWidth = 480;
// Pictures and range maps share this 480 by 360 size. draw_bird's origin at x 240 is its middle,
// and the heron video crops 300 rows of it.
const int kPictureHeight = 360;

// Shape picks the legs, neck, bill, tail and size in draw_bird; Scene picks only the background in
// draw_scene.
enum class Shape { Songbird, Duck, Goose, Gull, Raptor, Heron, Dove, Plover };
enum class Scene { Water, Grass, Sky, Branch, Snow };

// Filled by position in pictures(), so the field order is part of every entry there: shape, scene,
// five colours, then crest and flying, which stay false when an entry stops early.
struct Look
{
    Shape shape;
    Scene scene;
    QColor back;    // upper parts
    QColor belly;
    QColor head;
    QColor bill;
    QColor accent;  // wing bar, mask or crest
    // Adds a triangle above the back of the head, filled with the head colour.
    bool crest = false;
    // In flight the legs are left out, and a raised wing replaces the folded wing and its accent
    // bar.
    bool flying = false;
};

// Fills the whole frame with a vertical sky gradient, paler for snow, then draws the ground or
// props over it. Every case leaves the pen at NoPen, and draw_bird sets its own.
void draw_scene(QPainter &p, Scene scene)
{
    const QRectF r(0, 0, kPictureWidth, kPictureHeight);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, scene == Scene::Snow ? QColor(200, 210, 225) : QColor(110, 160, 220));
    sky.setColorAt(1, scene == Scene::Snow ? QColor(235, 238, 242) : QColor(215, 230, 245));
    p.fillRect(r, sky);
    p.setPen(Qt::NoPen);
    switch (scene) {
    case Scene::Water: {
        // The gradient spans only the band below y 230, so its colours run over the bottom 130
        // rows.
        QLinearGradient water(0, 230, 0, kPictureHeight);
        water.setColorAt(0, QColor(60, 110, 150));
        water.setColorAt(1, QColor(25, 60, 95));
        p.fillRect(QRectF(0, 230, kPictureWidth, 130), water);
        p.setPen(QPen(QColor(150, 190, 220), 2));
        // Eight ripple strokes 57 pixels apart, each 40 long, at heights that cycle through 250,
        // 280 and 310 with i % 3.
        for (int i = 0; i < 8; ++i)
            p.drawLine(QPointF(30 + i * 57, 250 + (i % 3) * 30), QPointF(70 + i * 57, 250 + (i % 3) * 30));
        p.setPen(Qt::NoPen);
        break;
    }
    case Scene::Grass:
        p.setBrush(QColor(95, 140, 70));
        p.drawRect(QRectF(0, 260, kPictureWidth, 100));
        p.setPen(QPen(QColor(60, 100, 45), 2));
        // Forty blades 12 pixels apart rise from the bottom edge. Odd ones lean right to x + 10
        // and even ones left to x - 2, and their tips step through five heights from 262 to 278.
        for (int i = 0; i < 40; ++i)
            p.drawLine(QPointF(i * 12 + 4, 360), QPointF(i * 12 + (i % 2 ? 10 : -2), 262 + (i % 5) * 4));
        p.setPen(Qt::NoPen);
        break;
    case Scene::Snow:
        p.setBrush(QColor(250, 250, 252));
        p.drawRect(QRectF(0, 260, kPictureWidth, 100));
        break;
    case Scene::Branch:
        p.setBrush(QColor(70, 120, 60));
        p.drawEllipse(QPointF(430, 40), 120, 90);
        p.drawEllipse(QPointF(40, 330), 110, 60);
        p.setBrush(QColor(100, 70, 45));
        p.drawRect(QRectF(0, 248, kPictureWidth, 14));
        break;
    case Scene::Sky:
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(90, 70), 70, 24);
        p.drawEllipse(QPointF(380, 300), 90, 28);
        break;
    }
}

// Draws in coordinates centred on the body. The painter is moved to (240, 185), or to (240, 215)
// for ducks and geese, and songbirds are shrunk to 0.8. save and restore keep the move and scale
// from reaching the caller, but the antialiasing hint set first stays on the painter.
void draw_bird(QPainter &p, const Look &look)
{
    p.setRenderHint(QPainter::Antialiasing);
    const bool heron = look.shape == Shape::Heron;
    const bool floats = look.shape == Shape::Duck || look.shape == Shape::Goose;
    const double scale = look.shape == Shape::Songbird ? 0.8 : 1.0;
    p.save();
    p.translate(240, floats ? 215 : 185);
    p.scale(scale, scale);
    const QPen outline(QColor(30, 30, 30), 2);

    // Legs first, so the body covers their tops.
    if (!floats && !look.flying) {
        // Raptors get yellow legs and the rest brown. Herons' legs are thicker and 130 long
        // against 60, hanging from y 30 inside the body ellipse.
        p.setPen(QPen(look.shape == Shape::Raptor ? QColor(230, 200, 60) : QColor(90, 70, 60), heron ? 5 : 4));
        const double legLength = heron ? 130 : 60;
        p.drawLine(QPointF(-10, 30), QPointF(-14, 30 + legLength));
        p.drawLine(QPointF(12, 30), QPointF(16, 30 + legLength));
    }

    p.setPen(outline);
    // Tail.
    QPainterPath tail;
    tail.moveTo(-70, 0);
    // The tail tip reaches further back for doves (-150) and sits lower for raptors (y 40), giving
    // those shapes their own outline.
    tail.lineTo(look.shape == Shape::Dove ? -150 : -125, look.shape == Shape::Raptor ? 40 : 15);
    tail.lineTo(-115, 35);
    tail.closeSubpath();
    p.setBrush(look.back.darker(120));
    p.drawPath(tail);

    // Body and belly.
    p.setBrush(look.belly);
    // The whole ellipse is filled with the belly colour, then the back path is drawn over its
    // upper part, so only the lower part shows the belly. Herons get a slimmer body, 38 high
    // against 50.
    p.drawEllipse(QPointF(0, 0), 85, heron ? 38 : 50);
    p.setBrush(look.back);
    QPainterPath back;
    back.moveTo(-85, 0);
    back.cubicTo(-60, -60, 60, -60, 85, -5);
    back.cubicTo(40, -15, -40, -10, -85, 0);
    p.drawPath(back);

    // Wing: folded along the body, or raised in flight.
    p.setBrush(look.back.darker(140));
    if (look.flying) {
        QPainterPath wing;
        wing.moveTo(-20, -20);
        wing.cubicTo(-60, -120, 10, -160, 40, -150);
        wing.cubicTo(20, -100, 30, -50, 30, -20);
        wing.closeSubpath();
        p.drawPath(wing);
    } else {
        // The folded wing is a darker ellipse on the body, crossed by a 40 by 7 bar in the accent
        // colour.
        p.drawEllipse(QPointF(-15, -5), 55, 24);
        p.setBrush(look.accent);
        p.drawRect(QRectF(-40, -8, 40, 7));
    }

    // Neck and head.
    const QPointF headCentre = heron ? QPointF(95, -120) : QPointF(85, -45);
    // Only herons and geese get a neck: a 22-pixel round-capped stroke from the body to the head
    // centre, in the head colour for geese and the back colour for herons. The outline pen is put
    // back before the head is drawn.
    if (heron || look.shape == Shape::Goose) {
        p.setPen(QPen(look.shape == Shape::Goose ? look.head : look.back, 22, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(65, -20), headCentre);
        p.setPen(outline);
    }
    p.setBrush(look.head);
    // Songbirds get a head radius of 34 against 28, which their 0.8 scale brings to about 27
    // pixels. The head is an ellipse 0.9 as tall as it is wide.
    const double headRadius = look.shape == Shape::Songbird ? 34 : 28;
    p.drawEllipse(headCentre, headRadius, headRadius * 0.9);
    if (look.crest) {
        QPainterPath crest;
        crest.moveTo(headCentre + QPointF(-20, -15));
        crest.lineTo(headCentre + QPointF(-30, -55));
        crest.lineTo(headCentre + QPointF(5, -24));
        crest.closeSubpath();
        p.drawPath(crest);
    }
    // Mask or cheek patch, then the eye.
    p.setPen(Qt::NoPen);
    p.setBrush(look.accent);
    p.drawEllipse(headCentre + QPointF(6, 2), headRadius * 0.45, headRadius * 0.3);
    p.setBrush(Qt::white);
    p.drawEllipse(headCentre + QPointF(8, -6), 7, 7);
    p.setBrush(Qt::black);
    p.drawEllipse(headCentre + QPointF(9, -6), 4, 4);

    // Bill.
    p.setPen(outline);
    p.setBrush(look.bill);
    QPainterPath bill;
    // Chosen in order: heron 75, raptor 26, duck or goose 40, and 30 for anything else. The bill
    // starts 4 pixels inside the head's edge.
    const double billLength = heron ? 75 : look.shape == Shape::Raptor ? 26 : floats ? 40 : 30;
    bill.moveTo(headCentre + QPointF(headRadius - 4, -8));
    // The raptor's upper edge is a curve pulled out to the full length and bent back to 12 below
    // the centre, which makes a hook. Other bills are a straight wedge whose point is at y 0 for
    // ducks and geese and at -2 for the rest.
    if (look.shape == Shape::Raptor) {
        bill.quadTo(headCentre + QPointF(headRadius + billLength, -12), headCentre + QPointF(headRadius + 14, 12));
    } else {
        bill.lineTo(headCentre + QPointF(headRadius + billLength, floats ? 0 : -2));
    }
    bill.lineTo(headCentre + QPointF(headRadius - 4, 8));
    bill.closeSubpath();
    p.drawPath(bill);
    p.restore();
}

// Each picture is painted afresh on an opaque 32-bit image. draw_scene covers every pixel, so none
// of the image's unset contents show.
QImage picture(const Look &look)
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw_scene(p, look.scene);
    draw_bird(p, look);
    return image;
}

// ---- Range maps ----------------------------------------------------------------------------

// A range as an ellipse on the map: centre, radii and the season it stands for.
enum class Season { Breeding, YearRound, Winter };
// x and y give the centre and rx and ry the radii, all in pixels of the 480 by 360 map.
struct Range
{
    double x, y, rx, ry;
    Season season;
};

// Each colour has alpha 170, so where ranges overlap on a map their colours blend. The grey return
// is reached only for a value outside the enum.
QColor season_colour(Season season)
{
    switch (season) {
    case Season::Breeding: return QColor(210, 40, 40, 170);
    case Season::YearRound: return QColor(40, 160, 60, 170);
    case Season::Winter: return QColor(40, 80, 210, 170);
    }
    return Qt::gray;
}

// A rough outline of the continent, in map pixels.
QPainterPath continent()
{
    // Twenty-eight corner points. The loop below also draws a line to the first point again, a
    // zero-length segment, and closeSubpath ends the shape there.
    static const double points[][2] = {
        {40, 60},   {120, 40},  {200, 30},  {260, 20},  {330, 30},  {400, 25},  {450, 60},
        {430, 110}, {400, 130}, {410, 170}, {380, 200}, {350, 215}, {340, 250}, {355, 300},
        {335, 305}, {315, 260}, {280, 255}, {250, 270}, {230, 300}, {215, 340}, {190, 330},
        {170, 290}, {140, 260}, {110, 235}, {90, 190},  {80, 140},  {50, 110},  {30, 80},
    };
    QPainterPath path;
    path.moveTo(points[0][0], points[0][1]);
    for (const auto &pt : points)
        path.lineTo(pt[0], pt[1]);
    path.closeSubpath();
    return path;
}

// Sea fill first, then the land with its outline, then the range ellipses clipped to the land, so
// a range drawn past the coast leaves the sea untouched. Clipping is switched off again so the
// dashed border at y 175 runs its full length.
QImage range_map(const std::vector<Range> &ranges)
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(QColor(190, 215, 235));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath land = continent();
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(QColor(245, 240, 225));
    p.drawPath(land);
    p.setClipPath(land);
    p.setPen(Qt::NoPen);
    for (const Range &range : ranges) {
        p.setBrush(season_colour(range.season));
        p.drawEllipse(QPointF(range.x, range.y), range.rx, range.ry);
    }
    // The border between the two countries, faint.
    p.setClipping(false);
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    p.drawLine(QPointF(70, 175), QPointF(330, 175));
    return image;
}

// ---- Sound ---------------------------------------------------------------------------------

const int kRate = 11025;

class Sound
{
public:
    // One sample per 1/11025 second, all starting at zero; for example, 2.0 seconds gives 22050
    // samples. tone and rasp add into this buffer, so overlapping calls mix.
    explicit Sound(double seconds) : samples_(static_cast<size_t>(seconds * kRate), 0.0) {}

    // A tone from start for length seconds whose pitch slides from f0 to f1, with harmonics
    // (relative strengths) and a little warble.
    void tone(double start, double length, double f0, double f1, double amp,
              std::vector<double> harmonics = {1.0}, double warbleHz = 0, double warbleDepth = 0)
    {
        // Start and length are truncated to whole samples. The loop stops at the buffer's end, so
        // a tone running past the sound's length is cut short.
        const size_t first = static_cast<size_t>(start * kRate);
        const size_t count = static_cast<size_t>(length * kRate);
        double phase = 0;
        for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            const double t = double(i) / kRate;
            const double along = t / length;
            // The frequency slides linearly with the fraction of the tone already played. The
            // warble multiplies it by up to 1 ± warbleDepth at warbleHz; for example, a depth of
            // 0.01 moves 500 Hz by 5 Hz either way.
            double f = f0 + (f1 - f0) * along;
            if (warbleHz > 0)
                f *= 1.0 + warbleDepth * std::sin(2 * M_PI * warbleHz * t);
            // Phase is accumulated sample by sample rather than computed as f times t, so a
            // sliding or warbling pitch stays continuous from sample to sample.
            phase += 2 * M_PI * f / kRate;
            double v = 0;
            for (size_t h = 0; h < harmonics.size(); ++h)
                v += harmonics[h] * std::sin(phase * double(h + 1));
            samples_[first + i] += amp * envelope(t, length) * v;
        }
    }

    // A burst of rough noise shaped like a tone, for harsh calls.
    void rasp(double start, double length, double f0, double f1, double amp)
    {
        // The tonal part plays at 60% of amp and the noise at 40%.
        tone(start, length, f0, f1, amp * 0.6, {1.0, 0.5, 0.3});
        const size_t first = static_cast<size_t>(start * kRate);
        const size_t count = static_cast<size_t>(length * kRate);
        // The seed starts at the same value on every call, so every rasp has the same noise and
        // repeated runs make identical files.
        unsigned seed = 12345;
        for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            // Bits 16 to 30 of the state give 0 to 32767, which maps to -1 up to just under 1.
            const double noise = double((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
            samples_[first + i] += amp * 0.4 * envelope(double(i) / kRate, length) * noise;
        }
    }

    // Scales by the loudest sample, so every sound peaks at 24000 whatever amps were given. The
    // 1e-9 floor keeps a silent sound from dividing by zero, and such a sound comes out as all
    // zeros.
    QByteArray pcm16() const
    {
        double peak = 1e-9;
        for (double s : samples_)
            peak = std::max(peak, std::abs(s));
        QByteArray bytes;
        bytes.resize(qsizetype(samples_.size() * 2));
        for (size_t i = 0; i < samples_.size(); ++i) {
            const qint16 v = static_cast<qint16>(samples_[i] / peak * 24000);
            qToLittleEndian(v, bytes.data() + i * 2);
        }
        return bytes;
    }

    // Built from the normalised 16-bit samples: dividing by 256 keeps the top byte and adding 128
    // makes it unsigned. Silence becomes 128, the 24000 peak becomes 221, and -24000 becomes 35.
    QByteArray pcm8() const
    {
        const QByteArray wide = pcm16();
        QByteArray bytes(wide.size() / 2, '\0');
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(qFromLittleEndian<qint16>(wide.constData() + i * 2) / 256 + 128);
        return bytes;
    }

private:
    // Linear fade in and out over 15 milliseconds, or over a quarter of the length for notes
    // shorter than 60 milliseconds. For example, a 0.08-second chip ramps over 15 ms and a
    // 0.04-second one over 10 ms. The max with zero keeps the gain from going negative past the
    // end.
    static double envelope(double t, double length)
    {
        const double edge = std::min(0.015, length / 4);
        if (t < edge)
            return t / edge;
        if (t > length - edge)
            return std::max(0.0, (length - t) / edge);
        return 1.0;
    }

    std::vector<double> samples_;
};

void put32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void put16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
// A RIFF chunk: a four-character id, the little-endian body size, the body, and one zero byte
// after an odd-sized body. The size written is the unpadded one, and callers nest these chunks, as
// wav_file does.
QByteArray chunk(const char *id, const QByteArray &body)
{
    QByteArray b(id, 4);
    put32(b, quint32(body.size()));
    b.append(body);
    if (body.size() % 2)
        b.append('\0');
    return b;
}

// The PCM format block for a mono stream at kRate. For example, 16 bits gives 22050 bytes a second
// and 2-byte blocks, and 8 bits gives 11025 and 1.
QByteArray wave_format(quint16 bits)
{
    QByteArray fmt;
    put16(fmt, 1);                       // PCM
    put16(fmt, 1);                       // mono
    put32(fmt, kRate);
    put32(fmt, kRate * (bits / 8));      // bytes a second
    put16(fmt, bits / 8);                // block
    put16(fmt, bits);
    return fmt;
}

QByteArray wav_file(const Sound &sound)
{
    QByteArray body("WAVE");
    body.append(chunk("fmt ", wave_format(16)));
    body.append(chunk("data", sound.pcm16()));
    return chunk("RIFF", body);
}

// A MIDI file of one track: a flute-like voice playing notes (key, start and length in
// ticks of 96 to the quarter note, at 100 quarter notes a minute).
struct Note
{
    int key;
    int start;
    int length;
};

// Builds one track of events with delta times, then puts a header in front of it giving format 0,
// one track and 96 ticks to the quarter note.
QByteArray midi_file(const std::vector<Note> &notes)
{
    // Seven bits per byte, most significant group first, with the top bit set on every byte but
    // the last. For example, 200 becomes 0x81 0x48, and 0 becomes a single zero byte.
    const auto varlen = [](QByteArray &b, quint32 v) {
        char bytes[4];
        int n = 0;
        bytes[n++] = char(v & 0x7F);
        while ((v >>= 7) != 0)
            bytes[n++] = char((v & 0x7F) | 0x80);
        while (n > 0)
            b.append(bytes[--n]);
    };
    struct Event
    {
        int tick;
        unsigned char status, key, velocity;
    };
    std::vector<Event> events;
    // Each note becomes a note-on (0x90) at velocity 90 and a note-off (0x80) at start plus
    // length.
    for (const Note &n : notes) {
        events.push_back({n.start, 0x90, static_cast<unsigned char>(n.key), 90});
        events.push_back({n.start + n.length, 0x80, static_cast<unsigned char>(n.key), 0});
    }
    // A stable sort puts the events in time order but keeps their pushed order for equal ticks. A
    // note-off pushed before a later note's note-on at the same tick therefore stays ahead of it.
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) { return a.tick < b.tick; });

    QByteArray track;
    varlen(track, 0);
    track.append("\xFF\x51\x03\x09\x27\xC0", 6);   // 600000 microseconds a quarter note
    varlen(track, 0);
    track.append("\xC0\x49", 2);                    // program 74, a flute
    int tick = 0;
    for (const Event &e : events) {
        // Each event stores only the ticks since the previous one. For example, the note-off at 36
        // after the note-on at 0 is written as 36, and the next note-on at 40 as 4.
        varlen(track, quint32(e.tick - tick));
        tick = e.tick;
        track.append(char(e.status));
        track.append(char(e.key));
        track.append(char(e.velocity));
    }
    varlen(track, 0);
    track.append("\xFF\x2F\x00", 3);

    QByteArray file("MThd");
    const auto be32 = [](QByteArray &b, quint32 v) { char c[4]; qToBigEndian(v, c); b.append(c, 4); };
    const auto be16 = [](QByteArray &b, quint16 v) { char c[2]; qToBigEndian(v, c); b.append(c, 2); };
    be32(file, 6);
    be16(file, 0);
    be16(file, 1);
    be16(file, 96);
    file.append("MTrk");
    // The track length is big-endian and taken only after the track is complete, so it covers
    // every event including the closing one.
    be32(file, quint32(track.size()));
    file.append(track);
    return file;
}

// A small uncompressed video with its sound: frames of 24-bit colour, bottom row first, at
// five frames a second, each followed by its fifth of a second of 8-bit sound.
QByteArray avi_file(const std::vector<QImage> &frames, const Sound &sound)
{
    const int fps = 5;
    // Every frame is taken to be the size of the first, so frames must not be empty.
    const int w = frames.front().width();
    const int h = frames.front().height();
    // Each row is padded to a multiple of four bytes. For the 64 by 48 frames made in main,
    // rowBytes is (192 + 3) & ~3 = 192 and frameBytes is 9216, and audioPerFrame is 11025 / 5 =
    // 2205 samples.
    const int rowBytes = (w * 3 + 3) & ~3;
    const int frameBytes = rowBytes * h;
    const QByteArray audio = sound.pcm8();
    const int audioPerFrame = kRate / fps;
    const quint32 count = quint32(frames.size());

    QByteArray avih;
    put32(avih, 1000000 / fps);          // microseconds a frame
    // The largest data rate, one frame of pixels plus one frame of sound five times a second:
    // (9216 + 2205) * 5 = 57105 for the heron video.
    put32(avih, quint32(frameBytes + audioPerFrame) * fps);
    put32(avih, 0);
    put32(avih, 0x10);                   // has an index
    put32(avih, count);
    put32(avih, 0);
    put32(avih, 2);                      // streams
    put32(avih, quint32(frameBytes));
    put32(avih, quint32(w));
    put32(avih, quint32(h));
    for (int i = 0; i < 4; ++i)
        put32(avih, 0);

    // Builds one stream header. Video uses scale 1 and rate 5 for five frames a second; sound uses
    // scale 1 and rate 11025 with one-byte samples. The last two 16-bit fields carry the video's
    // width and height, and zeros for sound.
    const auto stream_header = [](const char *type, const char *handler, quint32 scale, quint32 rate,
                                  quint32 length, quint32 bufferSize, quint32 sampleSize, int w, int h) {
        QByteArray strh(type, 4);
        strh.append(handler, 4);
        put32(strh, 0);
        put16(strh, 0);
        put16(strh, 0);
        put32(strh, 0);
        put32(strh, scale);
        put32(strh, rate);
        put32(strh, 0);
        put32(strh, length);
        put32(strh, bufferSize);
        put32(strh, 0xFFFFFFFF);
        put32(strh, sampleSize);
        put16(strh, 0);
        put16(strh, 0);
        put16(strh, quint16(w));
        put16(strh, quint16(h));
        return strh;
    };
    // The video stream's bitmap header: size 40, width, height, one plane, 24 bits, uncompressed,
    // and frameBytes as the image size.
    QByteArray bitmap;
    put32(bitmap, 40);
    put32(bitmap, quint32(w));
    put32(bitmap, quint32(h));
    put16(bitmap, 1);
    put16(bitmap, 24);
    put32(bitmap, 0);                    // uncompressed
    put32(bitmap, quint32(frameBytes));
    for (int i = 0; i < 4; ++i)
        put32(bitmap, 0);

    QByteArray videoList("strl");
    videoList.append(chunk("strh", stream_header("vids", "DIB ", 1, fps, count, quint32(frameBytes), 0, w, h)));
    videoList.append(chunk("strf", bitmap));
    QByteArray audioList("strl");
    // The sound length is count * audioPerFrame samples, which matches the padded sound chunks
    // written below rather than the sound's own length.
    audioList.append(chunk("strh", stream_header("auds", "\0\0\0\0", 1, kRate, count * audioPerFrame,
                                                 quint32(audioPerFrame), 1, 0, 0)));
    QByteArray waveFormat = wave_format(8);
    put16(waveFormat, 0);
    audioList.append(chunk("strf", waveFormat));

    QByteArray headers("hdrl");
    headers.append(chunk("avih", avih));
    headers.append(chunk("LIST", videoList));
    headers.append(chunk("LIST", audioList));

    QByteArray movi("movi");
    QByteArray index;
    // For each frame, a 00db pixel chunk and then a 01wb sound chunk are written in turn. Each
    // gets an index entry holding its id, flags, its offset from the start of the movi list
    // (counting the movi id itself) and its unpadded size.
    for (quint32 f = 0; f < count; ++f) {
        const QImage frame = frames[f].convertToFormat(QImage::Format_RGB888);
        QByteArray pixels;
        // Rows go bottom first, and each pixel's bytes are reversed from Qt's R, G, B to B, G, R.
        // Rows are padded with zeros to rowBytes, which adds nothing at a width of 64.
        for (int y = h - 1; y >= 0; --y) {
            const uchar *line = frame.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                pixels.append(char(line[x * 3 + 2]));
                pixels.append(char(line[x * 3 + 1]));
                pixels.append(char(line[x * 3]));
            }
            pixels.append(QByteArray(rowBytes - w * 3, '\0'));
        }
        index.append("00db");
        put32(index, 0x10);
        put32(index, quint32(movi.size()));
        put32(index, quint32(pixels.size()));
        movi.append(chunk("00db", pixels));

        // Each frame takes the next 2205 samples, and a piece past the end of the sound is filled
        // out with 128, 8-bit silence, so every sound chunk has the same size. The 2.0-second
        // croak holds exactly 22050 samples, ten frames' worth.
        const QByteArray piece = audio.mid(qsizetype(f) * audioPerFrame, audioPerFrame)
                                     .leftJustified(audioPerFrame, char(128));
        index.append("01wb");
        put32(index, 0x10);
        put32(index, quint32(movi.size()));
        put32(index, quint32(piece.size()));
        // 2205 is odd, so chunk pads each piece with a zero byte that the index size leaves out.
        movi.append(chunk("01wb", piece));
    }

    QByteArray body("AVI ");
    body.append(chunk("LIST", headers));
    body.append(chunk("LIST", movi));
    body.append(chunk("idx1", index));
    return chunk("RIFF", body);
}

// ---- The drive -----------------------------------------------------------------------------

bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write fails just as a failed open does: either prints the path and returns false,
    // and main goes on with the other files.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_media: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool save_png(const QString &path, const QImage &image)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "make_media: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

struct PictureFile
{
    const char *name;
    Look look;
};

// main takes the eleventh entry, GBHE_1.PNG, by index for the heron video, so the entries before
// it must keep their order.
std::vector<PictureFile> pictures()
{
    const QColor white(245, 245, 245), black(30, 30, 30), grey(140, 140, 145), brown(120, 85, 55),
        buff(220, 195, 150), red(200, 30, 30), blue(60, 100, 200), yellow(235, 190, 40),
        orange(230, 140, 40), pink(230, 150, 150), green(40, 110, 60);
    return {
        {"SNGO_1.PNG", {Shape::Goose, Scene::Snow, white, white, white, pink, black}},
        {"SNGO_2.PNG", {Shape::Goose, Scene::Grass, QColor(90, 95, 110), grey, white, pink, black}},
        {"CANG_1.PNG", {Shape::Goose, Scene::Water, brown, buff, black, black, white}},
        {"WODU_1.PNG", {Shape::Duck, Scene::Water, QColor(70, 60, 90), QColor(170, 90, 60), green, red, white, true}},
        {"WODU_2.PNG", {Shape::Duck, Scene::Water, brown, grey, grey, black, white, true}},
        {"MALL_1.PNG", {Shape::Duck, Scene::Water, grey, QColor(150, 110, 90), green, yellow, blue}},
        {"MODO_1.PNG", {Shape::Dove, Scene::Branch, QColor(170, 150, 130), QColor(210, 185, 165), QColor(175, 160, 140), black, black}},
        {"KILL_1.PNG", {Shape::Plover, Scene::Grass, brown, white, brown, black, black}},
        {"LAGU_1.PNG", {Shape::Gull, Scene::Water, QColor(90, 95, 105), white, black, red, white}},
        {"HERG_1.PNG", {Shape::Gull, Scene::Water, QColor(170, 180, 195), white, white, yellow, red}},
        {"GBHE_1.PNG", {Shape::Heron, Scene::Water, QColor(110, 125, 150), QColor(150, 160, 175), white, yellow, black, true}},
        {"OSPR_1.PNG", {Shape::Raptor, Scene::Sky, QColor(75, 60, 50), white, white, black, black, false, true}},
        {"OSPR_3.PNG", {Shape::Raptor, Scene::Water, QColor(75, 60, 50), white, white, black, black, false, true}},
        {"COHA_1.PNG", {Shape::Raptor, Scene::Branch, QColor(80, 95, 115), QColor(215, 130, 95), black, grey, orange}},
        {"BAEA_1.PNG", {Shape::Raptor, Scene::Branch, QColor(70, 50, 35), QColor(70, 50, 35), white, yellow, yellow}},
        {"BAEA_2.PNG", {Shape::Raptor, Scene::Sky, QColor(90, 70, 50), QColor(180, 160, 130), brown, black, buff, false, true}},
        {"RTHA_1.PNG", {Shape::Raptor, Scene::Branch, brown, QColor(240, 230, 215), brown, grey, QColor(190, 80, 50)}},
        {"AMKE_1.PNG", {Shape::Raptor, Scene::Grass, QColor(190, 100, 60), buff, blue, grey, black}},
        {"CARW_1.PNG", {Shape::Songbird, Scene::Branch, QColor(150, 80, 40), QColor(230, 170, 110), QColor(150, 80, 40), grey, white}},
        {"EABL_1.PNG", {Shape::Songbird, Scene::Branch, blue, QColor(200, 110, 60), blue, black, white}},
        {"NOCA_1.PNG", {Shape::Songbird, Scene::Snow, red, red, red, orange, black, true}},
        {"NOCA_2.PNG", {Shape::Songbird, Scene::Branch, QColor(170, 140, 110), QColor(200, 175, 140), QColor(170, 140, 110), orange, red, true}},
    };
}

struct MapFile
{
    const char *name;
    std::vector<Range> ranges;
};

// Each map's ranges are drawn in list order, later ones over earlier ones.
std::vector<MapFile> maps()
{
    using S = Season;
    return {
        {"SNGO.PNG", {{260, 45, 150, 25, S::Breeding}, {260, 280, 80, 30, S::Winter}, {160, 240, 30, 20, S::Winter}}},
        {"CANG.PNG", {{240, 100, 170, 60, S::Breeding}, {250, 190, 150, 40, S::YearRound}, {250, 260, 90, 30, S::Winter}}},
        {"WODU.PNG", {{320, 160, 80, 45, S::Breeding}, {300, 240, 70, 35, S::YearRound}, {110, 170, 25, 50, S::YearRound}}},
        {"MALL.PNG", {{200, 90, 150, 50, S::Breeding}, {240, 180, 170, 45, S::YearRound}, {250, 260, 100, 30, S::Winter}}},
        {"MODO.PNG", {{240, 140, 140, 30, S::Breeding}, {240, 220, 160, 60, S::YearRound}}},
        {"PAGP.PNG", {{80, 60, 40, 20, S::Breeding}}},
        {"KILL.PNG", {{230, 120, 170, 55, S::Breeding}, {250, 230, 150, 50, S::YearRound}}},
        {"LAGU.PNG", {{340, 210, 25, 60, S::YearRound}, {300, 285, 60, 15, S::YearRound}, {360, 150, 20, 30, S::Breeding}}},
        {"HERG.PNG", {{230, 70, 170, 40, S::Breeding}, {330, 170, 50, 40, S::YearRound}, {250, 240, 150, 40, S::Winter}}},
        {"GBHE.PNG", {{220, 110, 150, 40, S::Breeding}, {250, 210, 150, 60, S::YearRound}, {200, 300, 40, 30, S::Winter}}},
        {"OSPR.PNG", {{210, 80, 160, 50, S::Breeding}, {340, 200, 30, 50, S::YearRound}, {240, 310, 40, 25, S::Winter}}},
        {"COHA.PNG", {{220, 130, 150, 35, S::Breeding}, {240, 210, 150, 45, S::YearRound}, {230, 285, 40, 30, S::Winter}}},
        {"SSHA.PNG", {{210, 80, 160, 45, S::Breeding}, {240, 170, 150, 30, S::YearRound}, {240, 250, 130, 45, S::Winter}}},
        {"BAEA.PNG", {{170, 60, 120, 40, S::Breeding}, {100, 120, 30, 60, S::YearRound}, {260, 210, 140, 50, S::Winter}}},
        {"RTHA.PNG", {{200, 70, 150, 35, S::Breeding}, {240, 190, 170, 75, S::YearRound}}},
        {"EABL.PNG", {{300, 150, 70, 35, S::Breeding}, {300, 230, 80, 50, S::YearRound}}},
        {"NOCA.PNG", {{310, 210, 90, 70, S::YearRound}, {200, 270, 40, 30, S::YearRound}}},
    };
}

struct SongFile
{
    const char *name;
    double seconds;
    // Plays into a Sound already sized to seconds; anything past that length is cut off by tone.
    std::function<void(Sound &)> sing;
};

std::vector<SongFile> songs()
{
    // Every song's last note ends inside its length. For example, CANG's third honk pair ends at
    // 0.3 + 1.4 + 0.25 = 1.95 seconds of 2.2, and NOCA's eighth chip at 1.9 + 0.91 + 0.08 = 2.89
    // of 3.0.
    return {
        // Deep, two-part honks.
        {"CANG.WAV", 2.2, [](Sound &s) {
             for (int i = 0; i < 3; ++i) {
                 s.tone(0.1 + i * 0.7, 0.18, 330, 420, 1.0, {1.0, 0.8, 0.6, 0.4, 0.3});
                 s.tone(0.3 + i * 0.7, 0.25, 420, 300, 1.0, {1.0, 0.8, 0.6, 0.4, 0.3});
             }
         }},
        // A soft, low coo: a rise, then three long notes.
        {"MODO.WAV", 3.0, [](Sound &s) {
             s.tone(0.1, 0.5, 420, 560, 0.8, {1.0, 0.15}, 4, 0.01);
             for (int i = 0; i < 3; ++i)
                 s.tone(0.8 + i * 0.7, 0.55, 500, 430, 0.8, {1.0, 0.15}, 3, 0.01);
         }},
        // Three whistled syllables, the middle one a quick rise.
        {"CWWI.WAV", 2.4, [](Sound &s) {
             for (int i = 0; i < 2; ++i) {
                 const double t = 0.1 + i * 1.1;
                 s.tone(t, 0.12, 1200, 1100, 0.9);
                 s.tone(t + 0.2, 0.2, 1300, 2200, 0.9);
                 s.tone(t + 0.45, 0.3, 2200, 1500, 0.9);
             }
         }},
        // "kill-dee": a high rise, then a fall, over and over.
        {"KILL.WAV", 2.0, [](Sound &s) {
             for (int i = 0; i < 4; ++i) {
                 s.tone(0.05 + i * 0.48, 0.12, 3000, 3800, 1.0, {1.0, 0.2});
                 s.tone(0.2 + i * 0.48, 0.2, 3800, 2800, 1.0, {1.0, 0.2});
             }
         }},
        // A laughing run of "ha" notes, each a little lower.
        {"LAGU.WAV", 2.6, [](Sound &s) {
             for (int i = 0; i < 9; ++i) {
                 // The pitch falls 70 Hz a note, from 1500 down to 940 on the ninth, and each note
                 // slides down 200 Hz to it.
                 const double f = 1500 - i * 70;
                 s.tone(0.1 + i * 0.27, 0.2, f + 200, f, 0.9, {1.0, 0.6, 0.35});
             }
         }},
        // A long hoarse scream falling in pitch.
        {"RTHA.WAV", 2.2, [](Sound &s) {
             s.rasp(0.1, 1.9, 3200, 2100, 1.0);
         }},
        // "tea-kettle" triplets, loud and rolling.
        {"CARW.WAV", 2.5, [](Sound &s) {
             for (int i = 0; i < 4; ++i) {
                 const double t = 0.1 + i * 0.58;
                 s.tone(t, 0.12, 2400, 3600, 0.9);
                 s.tone(t + 0.14, 0.14, 3600, 2200, 0.9);
                 s.tone(t + 0.31, 0.16, 2600, 3000, 0.9);
             }
         }},
        // Clear, slurred whistles: a run of down-slurs, then quick chips.
        {"NOCA.WAV", 3.0, [](Sound &s) {
             for (int i = 0; i < 4; ++i)
                 s.tone(0.1 + i * 0.42, 0.32, 4000, 2000, 1.0);
             for (int i = 0; i < 8; ++i)
                 s.tone(1.9 + i * 0.13, 0.08, 2600, 2400, 0.8);
         }},
    };
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_media DRIVE_FOLDER\n");
        return 2;
    }
    // offscreen is used only when the caller set no platform, so drawing needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt makes /tmp/runtime-<user> for the platform where the session has no runtime folder, and
    // it would stay after the build: the tool has one of its own then.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // The temporary folder lives in runtime until main returns, and QTemporaryDir removes it
        // then.
        runtime.emplace();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    // Made only after the environment is set, since the platform and runtime folder are read when
    // the application starts.
    QGuiApplication app(argc, argv);

    const QDir drive(QString::fromLocal8Bit(argv[1]));
    // Made afresh each time, so a file the rows no longer name does not linger.
    for (const char *folder : {"IMAGES", "MAPS", "SONGS"}) {
        // A failed removal goes unchecked; only a failed mkpath stops the run.
        QDir(drive.filePath(QString::fromLatin1(folder))).removeRecursively();
        if (!drive.mkpath(QString::fromLatin1(folder))) {
            std::fprintf(stderr, "make_media: cannot make %s\n", folder);
            return 1;
        }
    }
    const QString images = drive.filePath(QStringLiteral("IMAGES/"));
    const QString mapFolder = drive.filePath(QStringLiteral("MAPS/"));
    const QString songFolder = drive.filePath(QStringLiteral("SONGS/"));

    bool ok = true;
    // Each write is called before the && ok, so one failure does not stop the later files from
    // being made; ok only records it, and main returns 1.
    for (const PictureFile &f : pictures())
        ok = save_png(images + QString::fromLatin1(f.name), picture(f.look)) && ok;
    // A picture file that holds no picture: the viewer says it cannot show it.
    ok = write_file(images + QStringLiteral("HERG_2.PNG"), QByteArray("\x89PNG\r\n\x1a\nnot a picture", 21)) && ok;

    for (const MapFile &f : maps())
        ok = save_png(mapFolder + QString::fromLatin1(f.name), range_map(f.ranges)) && ok;

    for (const SongFile &f : songs()) {
        Sound sound(f.seconds);
        f.sing(sound);
        ok = write_file(songFolder + QString::fromLatin1(f.name), wav_file(sound)) && ok;
    }

    // The bluebird's soft warble as a MIDI tune.
    ok = write_file(songFolder + QStringLiteral("EABL.MID"),
                    midi_file({{79, 0, 36}, {83, 40, 24}, {81, 68, 48}, {76, 130, 30},
                               {79, 170, 36}, {84, 210, 24}, {81, 238, 60}})) && ok;

    // The heron as a short video: the view drifting up the bird, with its hoarse croaks.
    const QImage heron = picture(pictures()[10].look);
    std::vector<QImage> frames;
    // Ten frames each crop a 480 by 300 window whose top moves from y 60 up to y 6, six rows a
    // frame, and then shrink it to 64 by 48, ignoring its aspect ratio.
    for (int i = 0; i < 10; ++i) {
        const QImage &full = heron;
        QImage frame = full.copy(0, 60 - i * 6, kPictureWidth, kPictureHeight - 60).scaled(64, 48, Qt::IgnoreAspectRatio,
                                                                                           Qt::SmoothTransformation);
        frames.push_back(frame);
    }
    Sound croak(2.0);
    // Three croaks 0.6 seconds apart, the last ending at 1.55 s of the 2.0.
    for (int i = 0; i < 3; ++i)
        croak.rasp(0.15 + i * 0.6, 0.35, 420, 300, 1.0);
    ok = write_file(songFolder + QStringLiteral("GBHE.AVI"), avi_file(frames, croak)) && ok;

    // A recording in a kind of file the book does not play.
    Sound eagle(1.5);
    // Five short rising notes ending at 1.25 s. pcm8 writes them as bare unsigned 8-bit samples
    // with no header.
    for (int i = 0; i < 5; ++i)
        eagle.tone(0.1 + i * 0.25, 0.15, 2600, 2900, 1.0, {1.0, 0.3});
    ok = write_file(songFolder + QStringLiteral("BAEA.SND"), eagle.pcm8()) && ok;

    return ok ? 0 : 1;
}
