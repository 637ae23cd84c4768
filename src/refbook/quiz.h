#pragma once
// The draw of the reference book's quizzes: a random value r with 0 <= r < 1, and the row of
// an index it picks. Tests install a source of their own to fix r.

#include <functional>

namespace refbook {

using QuizRandom = std::function<double()>;

// Installs r as the quiz's random source (an empty one puts the program's own back) and
// hands back the one it replaces.
QuizRandom set_quiz_random(QuizRandom r);
// The next value of the installed source, freshly seeded for each draw.
double quiz_random();

// The 1-based row of count rows that r picks: the whole part of count * r + 1, never past
// count. 0 when there are no rows.
int quiz_row(int count, double r);

} // namespace refbook
