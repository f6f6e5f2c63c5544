Sub Main()
  Dim s As String
  s = String(50000, "x")
  Do
    ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange.Text = s
    s = s & ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange.Text
    MsgBox s
  Loop
End Sub
