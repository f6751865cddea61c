package org.prasko.lib;

/**
 * Stand-in that deliberately lacks showAdColonyVideoAd: the game must skip the missing method
 * silently and leave no pending exception behind.
 */
public class TovariActivityWithoutMoreRate {
}
