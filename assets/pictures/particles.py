"""The four particle systems and their textures.

Each system is a property list (gravity mode) with a PNG texture beside it, named by
`textureFileName`. Colours are tints of white textures, so one texture serves many colours.
"""
import math

from art import (CREAM, GOLD, MARIGOLD, OUTLINE, ROSE, Pic, lighten, picture, sparkle)

# name -> (texture, properties); numbers follow the property-list keys the loader reads
SYSTEMS = {
    # Festive shower from the top centre: warm petals tumbling down for about 3 s
    "PhaseCompleted.plist": ("PhaseCompleted_petal.png", dict(
        maxParticles=160, duration=1.0, particleLifespan=1.9, particleLifespanVariance=0.3,
        angle=270, angleVariance=55, speed=260, speedVariance=120,
        sourcePositionVariancex=320, sourcePositionVariancey=10, gravityx=0, gravityy=-220,
        radialAcceleration=0, radialAccelVariance=0, tangentialAcceleration=0, tangentialAccelVariance=30,
        startParticleSize=34, startParticleSizeVariance=12, finishParticleSize=26, finishParticleSizeVariance=8,
        rotationStart=0, rotationStartVariance=180, rotationEnd=360, rotationEndVariance=360,
        # The petals carry their own colours (marigold, rose, gold): no tint, only the fade
        startColorRed=1.0, startColorGreen=1.0, startColorBlue=1.0, startColorAlpha=1.0,
        startColorVarianceRed=0, startColorVarianceGreen=0, startColorVarianceBlue=0,
        startColorVarianceAlpha=0,
        finishColorRed=1.0, finishColorGreen=1.0, finishColorBlue=1.0, finishColorAlpha=0.0,
        finishColorVarianceRed=0, finishColorVarianceGreen=0, finishColorVarianceBlue=0,
        finishColorVarianceAlpha=0,
        blendFuncSource=770, blendFuncDestination=771)),
    # Short golden sparkle burst, gone in under a second
    "ToolCompleted.plist": ("ToolCompleted_sparkle.png", dict(
        maxParticles=45, duration=0.12, particleLifespan=0.55, particleLifespanVariance=0.2,
        angle=90, angleVariance=180, speed=230, speedVariance=90,
        sourcePositionVariancex=12, sourcePositionVariancey=12, gravityx=0, gravityy=-180,
        radialAcceleration=-60, radialAccelVariance=20, tangentialAcceleration=0, tangentialAccelVariance=0,
        startParticleSize=34, startParticleSizeVariance=14, finishParticleSize=6, finishParticleSizeVariance=4,
        rotationStart=0, rotationStartVariance=45, rotationEnd=90, rotationEndVariance=90,
        startColorRed=1.0, startColorGreen=0.86, startColorBlue=0.35, startColorAlpha=1.0,
        startColorVarianceRed=0, startColorVarianceGreen=0.1, startColorVarianceBlue=0.2,
        startColorVarianceAlpha=0,
        finishColorRed=1.0, finishColorGreen=0.95, finishColorBlue=0.7, finishColorAlpha=0.0,
        finishColorVarianceRed=0, finishColorVarianceGreen=0, finishColorVarianceBlue=0,
        finishColorVarianceAlpha=0,
        blendFuncSource=770, blendFuncDestination=1)),
    # Milk splashing up in an arc from the pour point and falling back
    "MilkBowlParticle.plist": ("MilkBowlParticle_drop.png", dict(
        maxParticles=70, duration=1.6, particleLifespan=0.7, particleLifespanVariance=0.2,
        angle=90, angleVariance=45, speed=240, speedVariance=70,
        sourcePositionVariancex=18, sourcePositionVariancey=4, gravityx=0, gravityy=-650,
        radialAcceleration=0, radialAccelVariance=0, tangentialAcceleration=0, tangentialAccelVariance=0,
        startParticleSize=16, startParticleSizeVariance=7, finishParticleSize=8, finishParticleSizeVariance=3,
        rotationStart=0, rotationStartVariance=0, rotationEnd=0, rotationEndVariance=0,
        startColorRed=1.0, startColorGreen=1.0, startColorBlue=0.98, startColorAlpha=1.0,
        startColorVarianceRed=0, startColorVarianceGreen=0, startColorVarianceBlue=0,
        startColorVarianceAlpha=0,
        finishColorRed=1.0, finishColorGreen=0.98, finishColorBlue=0.95, finishColorAlpha=0.3,
        finishColorVarianceRed=0, finishColorVarianceGreen=0, finishColorVarianceBlue=0,
        finishColorVarianceAlpha=0,
        blendFuncSource=770, blendFuncDestination=771)),
    # Rice grains spilling from the tipped pot, scattering over the floor
    "ChokaDhoday.plist": ("ChokaDhoday_grain.png", dict(
        maxParticles=90, duration=1.4, particleLifespan=0.9, particleLifespanVariance=0.3,
        angle=260, angleVariance=40, speed=150, speedVariance=70,
        sourcePositionVariancex=26, sourcePositionVariancey=8, gravityx=0, gravityy=-520,
        radialAcceleration=0, radialAccelVariance=0, tangentialAcceleration=0, tangentialAccelVariance=0,
        startParticleSize=11, startParticleSizeVariance=3, finishParticleSize=-1, finishParticleSizeVariance=0,
        rotationStart=0, rotationStartVariance=180, rotationEnd=0, rotationEndVariance=360,
        startColorRed=1.0, startColorGreen=0.97, startColorBlue=0.88, startColorAlpha=1.0,
        startColorVarianceRed=0, startColorVarianceGreen=0.02, startColorVarianceBlue=0.05,
        startColorVarianceAlpha=0,
        finishColorRed=1.0, finishColorGreen=0.95, finishColorBlue=0.85, finishColorAlpha=0.6,
        finishColorVarianceRed=0, finishColorVarianceGreen=0, finishColorVarianceBlue=0,
        finishColorVarianceAlpha=0,
        blendFuncSource=770, blendFuncDestination=771)),
}

_INT_KEYS = {"maxParticles", "blendFuncSource", "blendFuncDestination", "emitterType"}


def plists():
    """Property-list text of every system, by file name."""
    out = {}
    for name, (texture, props) in SYSTEMS.items():
        items = dict(props, emitterType=0, sourcePositionx=0, sourcePositiony=0, configName=name[:-6],
                     textureFileName=texture)
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
                 '<plist version="1.0">', "<dict>"]
        for k in sorted(items):
            v = items[k]
            lines.append(f"\t<key>{k}</key>")
            if isinstance(v, str):
                lines.append(f"\t<string>{v}</string>")
            elif k in _INT_KEYS:
                lines.append(f"\t<integer>{int(v)}</integer>")
            else:
                lines.append(f"\t<real>{float(v):g}</real>")
        lines += ["</dict>", "</plist>", ""]
        out[name] = "\n".join(lines)
    return out


@picture("PhaseCompleted_petal.png", 64, 64)
def petal(p):
    # Three petals, marigold, rose and gold, tumbling together: one texture shows all three colours
    for angle, light, dark in ((0, "#FFC247", MARIGOLD), (120, "#F57AA2", ROSE), (240, "#F7D774", GOLD)):
        p.open(transform=f"rotate({angle} 32 32)")
        p.path("M32,32 C44,26 48,12 32,3 C16,12 20,26 32,32 Z", fill=p.lin([(0, light), (1, dark)]),
               stroke=OUTLINE, sw=1.5)
        p.path("M32,29 Q31,18 32,8", stroke=lighten(dark, -0.25), sw=1.2)
        p.close()


@picture("ToolCompleted_sparkle.png", 64, 64)
def sparkle_tex(p):
    p.circle(32, 32, 30, fill=p.rad([(0, "#FFFFFF", 0.9), (0.35, "#FFFFFF", 0.35), (1, "#FFFFFF", 0)]))
    sparkle(p, 32, 32, 30)
    sparkle(p, 32, 32, 14)


@picture("MilkBowlParticle_drop.png", 32, 32)
def milk_drop(p):
    p.circle(16, 16, 13, fill=p.rad([(0, "#FFFFFF"), (0.8, "#F4F1EA"), (1, "#E2DDD2")], 0.4, 0.35))
    p.circle(12, 11, 4, fill="#FFFFFF")


@picture("ChokaDhoday_grain.png", 24, 24)
def rice_grain(p):
    p.ellipse(12, 12, 9, 4.5, fill="#FFFFFF", stroke="#B8A888", sw=1.2, transform="rotate(-30 12 12)")
