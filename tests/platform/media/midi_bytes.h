#pragma once
// Standard MIDI files made in the tests. Header only.

#include <QByteArray>
#include <QDataStream>

#include <vector>

// A standard MIDI file at 96 ticks a quarter note; each track is its events, the end of
// track included. count is the number of tracks the header claims.
inline QByteArray midi_file(const std::vector<QByteArray> &tracks, quint16 format = 0, quint16 division = 96,
                            int count = -1)
{
    QByteArray b("MThd");
    QDataStream out(&b, QIODevice::Append);
    out << quint32(6) << format << quint16(count < 0 ? tracks.size() : count) << division;
    for (const QByteArray &events : tracks) {
        out.writeRawData("MTrk", 4);
        out << quint32(events.size());
        out.writeRawData(events.constData(), int(events.size()));
    }
    return b;
}

// A delta time, as a MIDI variable-length number.
inline QByteArray delta(quint32 ticks)
{
    QByteArray b(1, char(ticks & 0x7f));
    while (ticks >>= 7)
        b.prepend(char((ticks & 0x7f) | 0x80));
    return b;
}
