Option Explicit
Const Limit = 10
Dim total As Long
Function Main()
  Dim i As Long, s As String, a(1 To 5) As Integer
  For i = 1 To Limit
    total = total + i * 2
    s = s & Chr(65 + i Mod 26)
    a((i Mod 5) + 1) = i
  Next
  Do While total > 3
    total = total \ 2
  Loop
  Main = s & total & UBound(a)
End Function
Sub Forever()
  Do
  Loop
End Sub
