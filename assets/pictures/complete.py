"""The level-complete popup's own piece: the white photo frame that shows the picture the child
has just made, pinned to the panel's lower part."""
from art import OUTLINE, picture


@picture("Complete_PhotoFrame.png", 232, 182)
def photo_frame(p):
    # The photo (1024 x 768 scaled to 208 x 156) sits in its middle
    p.rect(6, 10, 220, 168, r=10, fill="#000000", opacity=0.25)
    p.rect(4, 4, 224, 170, r=10, fill="#FFFDF6", stroke=OUTLINE, sw=3)
    p.rect(15, 12, 202, 152, r=3, fill="#E9E2D4")
