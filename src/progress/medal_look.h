// ShowMedal: one medal of a rating, lit when earned and faded when not. A medal is an image with its
// emblem as child images (a disc with a star); all of them fade together.
#pragma once

namespace jig {

class Image;

void ShowMedal(Image& medal, bool earned);

}  // namespace jig
