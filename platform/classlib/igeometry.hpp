// Sizes, points and rectangles of the window system, in pixels.
#ifndef KOR_IGEOMETRY_HPP
#define KOR_IGEOMETRY_HPP

class IPoint {
public:
    IPoint(long x = 0, long y = 0) : fX(x), fY(y) {}
    long x() const { return fX; }
    long y() const { return fY; }

private:
    long fX, fY;
};

class ISize {
public:
    ISize(long width = 0, long height = 0) : fWidth(width), fHeight(height) {}
    long width() const { return fWidth; }
    long height() const { return fHeight; }

private:
    long fWidth, fHeight;
};

// Stored as corner plus size: origin (10, 20) with size 30 by 40 extends to (40, 60). Nothing is
// normalised, so minXMinY is the lowest corner only while width and height are not negative.
class IRectangle {
public:
    IRectangle(const IPoint& bottomLeft = IPoint(), const ISize& size = ISize()) : fOrigin(bottomLeft), fSize(size) {}
    IPoint minXMinY() const { return fOrigin; }
    ISize size() const { return fSize; }

private:
    IPoint fOrigin;
    ISize fSize;
};

#endif
