#include "refbook/quiz.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace refbook {

namespace {

QuizRandom &source()
{
    static QuizRandom r;
    return r;
}

} // namespace

QuizRandom set_quiz_random(QuizRandom r)
{
    QuizRandom previous = std::move(source());
    source() = std::move(r);
    return previous;
}

double quiz_random()
{
    if (source())
        return source()();
    return QRandomGenerator::securelySeeded().generateDouble();
}

int quiz_row(int count, double r)
{
    if (count <= 0)
        return 0;
    // In floating point count * r can round up to count when r is just under 1.
    const auto k = static_cast<long long>(std::floor(count * r)) + 1;
    return static_cast<int>(std::clamp<long long>(k, 1, count));
}

} // namespace refbook
