// The three heroines as layered pictures: a body per outfit and a face per expression, each
// 320 × 600 with transparency around the figure, so that the game composes them over a scene.
#pragma once

#include <vector>

#include "jobs.h"

namespace gamegen {

constexpr int kFigureWidth = 320;
constexpr int kFigureHeight = 600;

// letter 'A', 'B' or 'C'; outfit 1 or 2.
Canvas FigureBody(char letter, int outfit);
// expression 1 normal, 2 smiling, 3 troubled, 4 surprised.
Canvas FigureFace(char letter, int expression);
// Body and face composed, for event pictures and backlog faces.
Canvas Figure(char letter, int outfit, int expression);
// Every body and face, named as the character commands compose them: letter, "00", the
// outfit's pair, "00" ("A000100"), and letter, "0000", the expression's pair ("A000002").
std::vector<PictureJob> FigureJobs();
// A 48 × 48 portrait of the face for the backlog.
Canvas FacePortrait(char letter);

}  // namespace gamegen
